/*
 * Bakes a font's glyphs into one atlas of distance fields, or reads an earlier bake back from
 * disk, then measures, wraps and places text with the glyph table that belongs to it. Load hashes
 * the font and atlas settings into a key, tries ReadCache with it, and otherwise makes the fields
 * on several threads, packs them on the calling one and hands the result to WriteCache. The text
 * methods change nothing in the font: they decode with NextCodepoint, look up with Find and scale
 * by pixelSize / kBakePixels, so measured widths and placed quads advance alike.
 */
#include "engine/platform/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::platform {

// The caller keeps i below s.size(), as the lead byte is read before any check. A bad or cut-off
// sequence moves i by one byte only, so decoding picks up again at the next byte.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9
  // gives 3, then (3 << 6) | 0x29 = 233.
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

namespace {

// The key covers the font's bytes and five layout values only. A change to the packing, the code
// point ranges or what Glyph's fields mean needs a new magic, or old files would still be
// accepted.
constexpr char kCacheMagic[8] = {'S', 'N', 'K', 'F', 'O', 'N', 'T', '1'};
constexpr size_t kGlyphCount = (126 - 32 + 1) + (255 - 160 + 1);

// Takes the running hash as h, so calls chained over several blocks hash them as one run of bytes.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* b = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  return h;
}

}  // namespace

std::filesystem::path Font::DefaultCacheDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "sneakout" / "fonts";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "sneakout" / "fonts";
  }
  return {};
}

std::unique_ptr<Font> Font::Load(const std::string& path) { return Load(path, DefaultCacheDir()); }

std::unique_ptr<Font> Font::Load(const std::string& path, const std::filesystem::path& cacheDir) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open {}", path);
    return nullptr;
  }
  // stbtt_fontinfo keeps a pointer into these bytes, so they have to live until the last stbtt
  // call below.
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Error("Font: {} is not a TrueType font", path);
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  // The cache's name: the font's bytes and everything that shapes its atlas.
  uint64_t key = Fnv(1469598103934665603ULL, ttf.data(), ttf.size());
  const float layout[] = {kAtlasSize, kBakePixels, kSdfPadding, kOnEdge, kPerTexel};
  key = Fnv(key, layout, sizeof layout);
  std::filesystem::path cacheFile;
  if (!cacheDir.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sdf", static_cast<unsigned long long>(key));
    cacheFile = cacheDir / name;
    // A failed read leaves the new font untouched, so baking can go on with the same object.
    if (font->ReadCache(cacheFile, key)) return font;
  }
  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  // The top-left texels are solid (deep inside), for plain rects; glyphs go below the first kSolidRows rows.
  constexpr int kSolidRows = 8;
  // solidTexel() lies on the corner shared by the first four texels; a block of 4x4 lets a linear
  // filter there read nothing but 255.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) font->atlas_[static_cast<size_t>(y) * kAtlasSize + x] = 255;
  // Each glyph is a distance field: kOnEdge on its outline, rising kPerTexel per texel inwards and falling
  // as fast outwards, so the outline (and a rim round it) can be found at any scale.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  // The fields take a while each, so they are made on several threads and then packed in order.
  struct Field {
    // Allocated by stb_truetype and freed in bake; null for a glyph without an outline.
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  std::vector<uint32_t> codepoints;
  for (uint32_t cp = 32; cp <= 126; ++cp) codepoints.push_back(cp);
  for (uint32_t cp = 160; cp <= 255; ++cp) codepoints.push_back(cp);
  // Sized before the threads start, so the elements stay put while each thread writes its own.
  std::vector<Field> fields(codepoints.size());
  {
    const unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown; that counts as one.
    const size_t threads = std::clamp<size_t>(hw ? hw : 1, 1, 8);
    std::atomic<size_t> next{0};
    auto work = [&] {
      // The atomic counter hands each index to exactly one thread, so the fields need no lock.
      for (size_t i = next++; i < codepoints.size(); i = next++) {
        Field& f = fields[i];
        f.sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(codepoints[i]), kSdfPadding, kOnEdge, kPerTexel,
                                      &f.w, &f.h, &f.xoff, &f.yoff);
      }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too. The joins below must come before the
    // fields are read.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  int penX = 0, penY = kSolidRows, rowHeight = 0;
  bool full = false;
  size_t index = 0;
  // Takes the next field at each call, blank glyphs included, so it must be called in the order
  // codepoints was filled. Glyphs go left to right in rows, each row as tall as its tallest glyph.
  auto bake = [&](uint32_t cp) {
    Glyph g{};
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    Field& f = fields[index++];
    unsigned char* sdf = f.sdf;
    const int w = f.w, h = f.h, xoff = f.xoff, yoff = f.yoff;
    if (!sdf) return g;  // a space: nothing to draw
    // The spare texel between neighbours keeps a linear filter from mixing them. With penX 990 and
    // w 40, 1031 exceeds 1024, so the glyph starts a new row.
    if (penX + w + 1 > kAtlasSize) {
      penX = 0;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    // A glyph that does not fit keeps its advance and an empty box: it draws nothing, but the text
    // after it stays in place.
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
  // The scale makes ascent minus descent (descent is negative below the baseline) equal
  // kBakePixels, so both metrics are fractions of the pixel size. Ascent 1900, descent -500 and
  // gap 240 give about 0.79 and 1.1.
  font->ascent_ = ascent * scale / kBakePixels;
  font->lineGap_ = (ascent - descent + gap) * scale / kBakePixels;
  // An atlas with glyphs left out is not kept, so the next start bakes again and repeats the
  // warning.
  if (!cacheFile.empty() && !full) font->WriteCache(cacheFile, key);
  return font;
}

// The cache file: magic, key, ascent and line gap, the glyphs in order, the atlas, and a checksum of all that
// came before it. Anything short, long or not adding up is not used (and is made again and replaced).
bool Font::ReadCache(const std::filesystem::path& file, uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char magic[8];
  uint64_t storedKey = 0, checksum = 0;
  float metrics[2];
  std::vector<Glyph> glyphs(kGlyphCount);
  std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  const auto read = [&](void* p, size_t n) { return static_cast<bool>(in.read(static_cast<char*>(p), n)); };
  if (!read(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0) return false;
  if (!read(&storedKey, sizeof storedKey) || storedKey != key) return false;
  if (!read(metrics, sizeof metrics) || !read(glyphs.data(), glyphs.size() * sizeof(Glyph)) ||
      !read(atlas.data(), atlas.size()) || !read(&checksum, sizeof checksum)) {
    return false;
  }
  if (in.peek() != std::ifstream::traits_type::eof()) return false;
  // Must hash the same blocks in the same order as WriteCache. The magic is not in the sum, as it
  // was compared on its own.
  uint64_t sum = Fnv(1469598103934665603ULL, &storedKey, sizeof storedKey);
  sum = Fnv(sum, metrics, sizeof metrics);
  sum = Fnv(sum, glyphs.data(), glyphs.size() * sizeof(Glyph));
  sum = Fnv(sum, atlas.data(), atlas.size());
  if (sum != checksum) return false;
  for (const Glyph& g : glyphs) {
    // A NaN in the box fails these comparisons too, so it needs no isfinite.
    const bool inside = g.x0 >= 0 && g.y0 >= 0 && g.x1 <= kAtlasSize && g.y1 <= kAtlasSize && g.x0 <= g.x1 &&
                        g.y0 <= g.y1 && std::isfinite(g.advance) && std::isfinite(g.xoff) && std::isfinite(g.yoff) &&
                        std::isfinite(g.xoff2) && std::isfinite(g.yoff2);
    if (!inside) return false;
  }
  if (!std::isfinite(metrics[0]) || !std::isfinite(metrics[1])) return false;
  // The members are set only from here on, once every check has passed.
  ascent_ = metrics[0];
  lineGap_ = metrics[1];
  ascii_.assign(glyphs.begin(), glyphs.begin() + (126 - 32 + 1));
  latin1_.assign(glyphs.begin() + (126 - 32 + 1), glyphs.end());
  atlas_ = std::move(atlas);
  fromCache_ = true;
  return true;
}

// Writes to a temporary name and renames it, so a half-written file does not stand under the final
// one. Errors go to ec or end the write quietly: the font works without its cache.
void Font::WriteCache(const std::filesystem::path& file, uint64_t key) const {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  const float metrics[2] = {ascent_, lineGap_};
  std::vector<Glyph> glyphs = ascii_;
  glyphs.insert(glyphs.end(), latin1_.begin(), latin1_.end());
  uint64_t sum = Fnv(1469598103934665603ULL, &key, sizeof key);
  sum = Fnv(sum, metrics, sizeof metrics);
  sum = Fnv(sum, glyphs.data(), glyphs.size() * sizeof(Glyph));
  sum = Fnv(sum, atlas_.data(), atlas_.size());
  {
    // The block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(kCacheMagic, sizeof kCacheMagic);
    out.write(reinterpret_cast<const char*>(&key), sizeof key);
    out.write(reinterpret_cast<const char*>(metrics), sizeof metrics);
    out.write(reinterpret_cast<const char*>(glyphs.data()),
              static_cast<std::streamsize>(glyphs.size() * sizeof(Glyph)));
    out.write(reinterpret_cast<const char*>(atlas_.data()), static_cast<std::streamsize>(atlas_.size()));
    out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
    if (!out) {
      std::filesystem::remove(temp, ec);
      return;  // a read-only or full disk: the fields are made again next time
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

// Never null: control characters, 127 to 159 and anything above 255 give the '?' glyph. 233 is
// latin1_[73].
const Font::Glyph* Font::Find(uint32_t cp) const {
  if (cp >= 32 && cp <= 126) return &ascii_[cp - 32];
  if (cp >= 160 && cp <= 255) return &latin1_[cp - 160];
  return &ascii_['?' - 32];
}

float Font::EdgeOutside(float outlinePixels, float pixelSize) const {
  // Written as negations so that NaN also falls back to the plain outline.
  if (!(outlinePixels > 0) || !(pixelSize > 0)) return kOnEdge / 255.0f;
  // A 2 pixel rim at size 24 is 4 texels, giving (128 - 85.3) / 255, about 0.17. The cap of 5
  // texels keeps the edge above 0, the value of the empty atlas.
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
  // Runs one past the end so the last line is measured too. Empty text is one line high, and a
  // trailing '\n' adds a line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      width = std::max(width, LineWidth(text.substr(start, i - start), pixelSize));
      if (i < text.size()) ++lines;
      start = i + 1;
    }
  }
  return {width, LineHeight(pixelSize) * static_cast<float>(lines)};
}

// Expects a line already split: a '\n' here would be drawn as '?', while LineWidth stops at it.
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
      // Glyph offsets run down from the baseline and the screen runs up, so yoff2 gives the bottom
      // edge, paired with atlas row y1. At size 24, yoff -36 and yoff2 6 span from 3 below the
      // baseline to 18 above.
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
  // The <= gives empty text, and the end of a text after its last '\n', a line of their own.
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
      // A non-empty line is required, so an over-long word does not leave a blank line before it;
      // a maxWidth of 0 or less turns wrapping off. With 60 used, a space of 6 and a word of 40,
      // 106 exceeds 100 and the word starts the next line.
      if (!current.empty() && maxWidth > 0 && currentWidth + spaceWidth + wordWidth > maxWidth) {
        lines.push_back(std::move(current));
        current.assign(word);
        currentWidth = wordWidth;
      } else {
        // Repeated spaces arrive as empty words and are kept within a line, but those at its start
        // are dropped.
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
