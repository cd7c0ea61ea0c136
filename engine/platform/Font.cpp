#include "engine/platform/Font.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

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
  // The top-left texels are solid (deep inside), for plain rects; glyphs go below the first kSolidRows rows.
  constexpr int kSolidRows = 8;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) font->atlas_[static_cast<size_t>(y) * kAtlasSize + x] = 255;
  // Each glyph is a distance field: kOnEdge on its outline, rising kPerTexel per texel inwards and falling
  // as fast outwards, so the outline (and a rim round it) can be found at any scale.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  // The fields take a while each, so they are made on several threads and then packed in order.
  struct Field {
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  std::vector<uint32_t> codepoints;
  for (uint32_t cp = 32; cp <= 126; ++cp) codepoints.push_back(cp);
  for (uint32_t cp = 160; cp <= 255; ++cp) codepoints.push_back(cp);
  std::vector<Field> fields(codepoints.size());
  {
    const unsigned hw = std::thread::hardware_concurrency();
    const size_t threads = std::clamp<size_t>(hw ? hw : 1, 1, 8);
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i = next++; i < codepoints.size(); i = next++) {
        Field& f = fields[i];
        f.sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(codepoints[i]), kSdfPadding, kOnEdge, kPerTexel,
                                      &f.w, &f.h, &f.xoff, &f.yoff);
      }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  int penX = 0, penY = kSolidRows, rowHeight = 0;
  bool full = false;
  size_t index = 0;
  auto bake = [&](uint32_t cp) {
    Glyph g{};
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    Field& f = fields[index++];
    unsigned char* sdf = f.sdf;
    const int w = f.w, h = f.h, xoff = f.xoff, yoff = f.yoff;
    if (!sdf) return g;  // a space: nothing to draw
    if (penX + w + 1 > kAtlasSize) {
      penX = 0;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (penY + h > kAtlasSize) {
      full = true;
      stbtt_FreeSDF(sdf, nullptr);
      return g;
    }
    for (int y = 0; y < h; ++y) {
      std::copy(sdf + y * w, sdf + (y + 1) * w,
                font->atlas_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(penY + y) * kAtlasSize + penX));
    }
    stbtt_FreeSDF(sdf, nullptr);
    g.x0 = static_cast<float>(penX);
    g.y0 = static_cast<float>(penY);
    g.x1 = static_cast<float>(penX + w);
    g.y1 = static_cast<float>(penY + h);
    g.xoff = static_cast<float>(xoff);
    g.yoff = static_cast<float>(yoff);
    g.xoff2 = static_cast<float>(xoff + w);
    g.yoff2 = static_cast<float>(yoff + h);
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return g;
  };
  for (uint32_t cp = 32; cp <= 126; ++cp) font->ascii_.push_back(bake(cp));
  for (uint32_t cp = 160; cp <= 255; ++cp) font->latin1_.push_back(bake(cp));
  if (full) Log::Warn("Font: some glyphs of {} did not fit the atlas", path);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->ascent_ = ascent * scale / kBakePixels;
  font->lineGap_ = (ascent - descent + gap) * scale / kBakePixels;
  return font;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
  if (cp >= 32 && cp <= 126) return &ascii_[cp - 32];
  if (cp >= 160 && cp <= 255) return &latin1_[cp - 160];
  return &ascii_['?' - 32];
}

float Font::EdgeOutside(float outlinePixels, float pixelSize) const {
  if (!(outlinePixels > 0) || !(pixelSize > 0)) return kOnEdge / 255.0f;
  const float texels = std::min(outlinePixels * kBakePixels / pixelSize, kSdfPadding - 1.0f);
  return (kOnEdge - texels * kPerTexel) / 255.0f;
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
  // One pass: each word is measured once, and a line grows by appending, so a long text wraps in linear time.
  std::vector<std::string> lines;
  const float spaceWidth = LineWidth(" ", pixelSize);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    std::string current;
    float currentWidth = 0;
    size_t w = 0;
    while (w <= para.size()) {
      size_t space = para.find(' ', w);
      if (space == std::string_view::npos) space = para.size();
      std::string_view word = para.substr(w, space - w);
      const float wordWidth = LineWidth(word, pixelSize);
      if (!current.empty() && maxWidth > 0 && currentWidth + spaceWidth + wordWidth > maxWidth) {
        lines.push_back(std::move(current));
        current.assign(word);
        currentWidth = wordWidth;
      } else {
        if (!current.empty()) {
          current.push_back(' ');
          currentWidth += spaceWidth;
        }
        current.append(word);
        currentWidth += wordWidth;
      }
      w = space + 1;
    }
    lines.push_back(std::move(current));
    start = end + 1;
  }
  return lines;
}

}  // namespace engine::platform
