/*
 * Works out the visible characters of a label and the size they need. PreferredSize strips the
 * tags when richText is on, then asks the installed measure function, or falls back on a monospace
 * estimate. That function is shared by all labels, so installing one changes later measurements
 * everywhere.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/content/Reflect.h"

namespace engine::ui {
namespace {
// A function-local static is built on first use, so it can be set or read during static
// initialization too. The returned reference lets SetMeasureFunction replace it.
Text::MeasureFunction& Measure() {
  static Text::MeasureFunction measure;
  return measure;
}

// At size 20, "ab\ncde" is 3 columns and 2 lines, giving 30 by 48. Empty text still counts as one
// line, with zero width.
Vec2 EstimateSize(std::string_view text, int fontSize) {
  size_t lines = 1, column = 0, widest = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    if ((c & 0xC0) != 0x80) widest = std::max(widest, ++column);  // count code points, not bytes
  }
  return {static_cast<float>(widest) * 0.5f * fontSize, static_cast<float>(lines) * 1.2f * fontSize};
}
}  // namespace

// Drops everything from a '<' to the next '>', whether or not it is a known tag: "a<b>c</b>"
// becomes "ac". A '<' that is never closed stays, so "<3" is unchanged.
std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string Text::PlainText() const { return richText ? StripRichText(text_) : text_; }

void Text::SetMeasureFunction(MeasureFunction measure) { Measure() = std::move(measure); }

Vec2 Text::PreferredSize() const {
  std::string plain = PlainText();
  // An empty std::function tests false, so installing one brings the estimate back.
  if (Measure()) return Measure()(plain, fontSize);
  return EstimateSize(plain, fontSize);
}

struct TextReflection {
  static auto String() { return &Text::text_; }
};

SNEAK_REFLECT_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});

SNEAK_REFLECT(Text, [](auto& r) {
  r.template Base<Graphic>();
  r.Field("text", TextReflection::String());
  r.Field("fontSize", &Text::fontSize);
  r.Field("font", &Text::font);
  r.Field("alignment", &Text::alignment);
  r.Field("richText", &Text::richText);
  r.Field("outlineColor", &Text::outlineColor);
  // A negative rim means nothing; the renderer draws at most what the glyphs' fields reach anyway.
  r.Field("outlineWidth", &Text::outlineWidth, content::Range{0, 100});
  r.Method("SetText", &Text::SetText);
});

}  // namespace engine::ui
