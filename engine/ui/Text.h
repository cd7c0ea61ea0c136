#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A text label. With `richText` the string may hold <b>, <i>, <color=...> and <size=...> tags, which the
// renderer interprets; PlainText() gives the visible characters.
class Text final : public Graphic {
  SNEAK_COMPONENT(Text)
 public:
  const std::string& text() const { return text_; }
  // Setting the same string again is free (the HUD writes its coin label every frame).
  void SetText(const std::string& text) {
    if (text_ != text) {
      text_ = text;
      ++revision_;
    }
  }
  // Bumped on every real change, so a renderer rebuilds its glyphs only when needed.
  uint64_t revision() const { return revision_; }

  int fontSize = 24;
  std::string font;  // empty: the renderer's default font
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  // A rim round every glyph, drawn with the glyphs from their distance fields, so a label reads on any
  // background. The width is in canvas units, like fontSize (0: no outline); the font's fields reach about
  // a tenth of the font size beyond each glyph, so a wider rim is drawn that wide.
  Color outlineColor = Color{0, 0, 0, 1};
  float outlineWidth = 0;

  std::string PlainText() const;

  // Size in canvas units the text needs at its font size. The renderer installs a measure function that
  // knows its font; without one, a monospace estimate (0.5 em per character, 1.2 em per line) is used.
  using MeasureFunction = std::function<Vec2(std::string_view plainText, int fontSize)>;
  static void SetMeasureFunction(MeasureFunction measure);
  Vec2 PreferredSize() const;

 private:
  friend struct TextReflection;
  std::string text_;
  uint64_t revision_ = 1;  // never 0, so a renderer cache that starts at 0 rebuilds a freshly loaded label
};

// Removes rich-text tags (<...>) from a string.
std::string StripRichText(std::string_view text);

}  // namespace engine::ui
