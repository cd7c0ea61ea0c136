#include "engine/platform/Font.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::platform {

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3f);
  }
  i += extra + 1;
  return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open {}", path);
    return nullptr;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Error("Font: {} is not a TrueType font", path);
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // Glyphs go below the first kSolidRows rows, which hold the solid texels plain rects sample.
  constexpr int kSolidRows = 4;
  if (!stbtt_PackBegin(&pack, font->atlas_.data() + static_cast<size_t>(kSolidRows) * kAtlasSize, kAtlasSize,
                       kAtlasSize - kSolidRows, kAtlasSize, 2, nullptr))
    return nullptr;
  stbtt_PackSetOversampling(&pack, 2, 2);
  std::vector<stbtt_packedchar> ascii(95), latin(96);
  stbtt_pack_range ranges[2] = {};
  ranges[0] = {kBakePixels, 32, nullptr, 95, ascii.data(), 0, 0};
  ranges[1] = {kBakePixels, 160, nullptr, 96, latin.data(), 0, 0};
  const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
  stbtt_PackEnd(&pack);
  if (!ok) Log::Warn("Font: some glyphs of {} did not fit the atlas", path);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) font->atlas_[static_cast<size_t>(y) * kAtlasSize + x] = 255;

  auto convert = [](const std::vector<stbtt_packedchar>& in, std::vector<Glyph>& out) {
    out.reserve(in.size());
    for (const auto& p : in)
      out.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0 + kSolidRows), static_cast<float>(p.x1),
                     static_cast<float>(p.y1 + kSolidRows), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
  };
  convert(ascii, font->ascii_);
  convert(latin, font->latin1_);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  font->ascent_ = ascent * scale / kBakePixels;
  font->lineGap_ = (ascent - descent + gap) * scale / kBakePixels;
  return font;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
  if (cp >= 32 && cp <= 126) return &ascii_[cp - 32];
  if (cp >= 160 && cp <= 255) return &latin1_[cp - 160];
  return &ascii_['?' - 32];
}

float Font::LineWidth(std::string_view line, float pixelSize) const {
  const float k = pixelSize / kBakePixels;
  float w = 0;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodepoint(line, i);
    if (cp == '\n') break;
    w += Find(cp)->advance * k;
  }
  return w;
}

Vec2 Font::Measure(std::string_view text, float pixelSize) const {
  float width = 0;
  int lines = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      width = std::max(width, LineWidth(text.substr(start, i - start), pixelSize));
      if (i < text.size()) ++lines;
      start = i + 1;
    }
  }
  return {width, LineHeight(pixelSize) * static_cast<float>(lines)};
}

void Font::LayoutLine(std::string_view line, Vec2 origin, float pixelSize,
                      const std::function<void(const Quad&)>& out) const {
  const float k = pixelSize / kBakePixels;
  const float inv = 1.0f / kAtlasSize;
  float pen = origin.x;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodepoint(line, i);
    const Glyph& g = *Find(cp);
    if (cp != ' ') {
      Quad q;
      q.min = {pen + g.xoff * k, origin.y - g.yoff2 * k};
      q.max = {pen + g.xoff2 * k, origin.y - g.yoff * k};
      q.uvMin = {g.x0 * inv, g.y1 * inv};
      q.uvMax = {g.x1 * inv, g.y0 * inv};
      out(q);
    }
    pen += g.advance * k;
  }
}

std::vector<std::string> Font::Wrap(std::string_view text, float pixelSize, float maxWidth) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    std::string current;
    size_t w = 0;
    while (w <= para.size()) {
      size_t space = para.find(' ', w);
      if (space == std::string_view::npos) space = para.size();
      std::string_view word = para.substr(w, space - w);
      std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      if (!current.empty() && maxWidth > 0 && LineWidth(candidate, pixelSize) > maxWidth) {
        lines.push_back(current);
        current = std::string(word);
      } else {
        current = std::move(candidate);
      }
      w = space + 1;
    }
    lines.push_back(current);
    start = end + 1;
  }
  return lines;
}

}  // namespace engine::platform
