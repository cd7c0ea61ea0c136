#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::platform {

// A TrueType font rasterised once into a single-channel atlas of distance fields (printable ASCII and
// Latin-1), so its glyphs are drawn sharp at any size by scaling their quads. The CPU half of text drawing:
// layout and measuring, no GL.
class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePixels = 48;
  static constexpr int kSdfPadding = 6;                     // texels of field round each glyph
  static constexpr unsigned char kOnEdge = 128;             // the field's value on a glyph's outline
  static constexpr float kPerTexel = 128.0f / kSdfPadding;  // how much it changes per texel at the bake size
  // The font every text uses unless it names another; from fonts-dejavu-core.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Null (and a log line) when the file is missing or not a font. Making the fields takes a while, so they are
  // kept in `cacheDir` (DefaultCacheDir() unless given; empty: not kept) under a name that changes with the
  // font file and the atlas's layout, and read from there on the next start.
  static std::unique_ptr<Font> Load(const std::string& path);
  static std::unique_ptr<Font> Load(const std::string& path, const std::filesystem::path& cacheDir);
  // $XDG_CACHE_HOME/sneakout/fonts, else ~/.cache/sneakout/fonts; empty without either.
  static std::filesystem::path DefaultCacheDir();
  // Whether this font's fields came from the cache rather than being made.
  bool fromCache() const { return fromCache_; }

  // One glyph placed on screen: the quad in pixels (origin bottom-left, y up) and its atlas coordinates.
  struct Quad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
  };

  // Width and height in pixels of `text` (lines split at '\n') at `pixelSize` per line.
  Vec2 Measure(std::string_view text, float pixelSize) const;
  float LineHeight(float pixelSize) const { return pixelSize * lineGap_; }
  // Lays one line out starting with its baseline at `origin`.
  void LayoutLine(std::string_view line, Vec2 origin, float pixelSize,
                  const std::function<void(const Quad&)>& out) const;
  float LineWidth(std::string_view line, float pixelSize) const;
  float Ascent(float pixelSize) const { return pixelSize * ascent_; }
  // Breaks text into lines no wider than `maxWidth` (at word boundaries; an over-long word stays whole).
  std::vector<std::string> Wrap(std::string_view text, float pixelSize, float maxWidth) const;

  // The atlas value (0..1) that lies `outlinePixels` outside the glyphs' outlines at `pixelSize`: text drawn
  // with this as its edge is the glyphs grown by that rim. The fields reach kSdfPadding texels out at the bake
  // size, so a rim is drawn at most a little less than that wide.
  float EdgeOutside(float outlinePixels, float pixelSize) const;

  // The atlas: kAtlasSize x kAtlasSize distance bytes (128 on an outline, more inside). Its top-left 4x4 texels
  // are solid, for plain rects.
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  Vec2 solidTexel() const { return {1.0f / kAtlasSize, 1.0f / kAtlasSize}; }

 private:
  struct Glyph {
    float x0, y0, x1, y1;            // atlas box, texels
    float xoff, yoff, xoff2, yoff2;  // quad relative to the pen at kBakePixels, y down
    float advance;
  };
  const Glyph* Find(uint32_t codepoint) const;

  bool ReadCache(const std::filesystem::path& file, uint64_t key);
  void WriteCache(const std::filesystem::path& file, uint64_t key) const;

  std::vector<uint8_t> atlas_;
  bool fromCache_ = false;
  std::vector<Glyph> ascii_;   // 32..126
  std::vector<Glyph> latin1_;  // 160..255
  float ascent_ = 0.8f;        // in lines of the bake size
  float lineGap_ = 1.2f;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine::platform
