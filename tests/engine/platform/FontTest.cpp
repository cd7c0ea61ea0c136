#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Font.h"

namespace {

using engine::platform::Font;

TEST(Font, MeasuresAndWrapsWithTheRealFont) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font) << "fonts-dejavu-core is installed by scripts/install-deps.sh";
  const engine::Vec2 one = font->Measure("Pizza arriving in 20", 24);
  const engine::Vec2 two = font->Measure("Pizza arriving in 20\nPizza Has Arrived!", 24);
  EXPECT_GT(one.x, 24 * 5);
  EXPECT_NEAR(two.y, 2 * one.y, 0.01);
  EXPECT_NEAR(font->Measure("Pizza", 48).x, 2 * font->Measure("Pizza", 24).x, 0.01) << "sizes scale linearly";
  EXPECT_GT(font->Measure("WWW", 24).x, font->Measure("iii", 24).x) << "proportional, not monospace";

  const float width = font->LineWidth("Your Pin is", 24);
  const auto lines = font->Wrap("Your Pin is 4821 and nobody else knows it", 24, width);
  ASSERT_GT(lines.size(), 2u);
  for (const std::string& l : lines) EXPECT_LE(font->LineWidth(l, 24), width + 0.01f) << l;
  EXPECT_EQ(lines[0], "Your Pin is");
  // A word longer than the line stays whole rather than vanishing.
  EXPECT_EQ(font->Wrap("Supercalifragilistic", 24, 10), std::vector<std::string>{"Supercalifragilistic"});
  EXPECT_EQ(font->Wrap("a\n\nb", 24, 0).size(), 3u);
}

// A long text (the notepad, a pasted page) wraps in one pass: every word kept, in order, every line within the
// box, and a line's width measured by adding its words, as the whole line measures.
TEST(Font, ALongTextWrapsKeepingEveryWordWithinTheWidth) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font);
  std::string text;
  const char* words[] = {"pizza", "is", "arriving", "in", "twenty", "seconds,", "hide!", "W"};
  for (int i = 0; i < 20000; ++i) text += std::string(i ? " " : "") + words[i % 8];
  const float width = 300;
  const auto lines = font->Wrap(text, 20, width);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(font->LineWidth(l, 20), width + 0.01f) << l;
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, text);
  EXPECT_GT(lines.size(), 500u);
}

// Glyphs are distance fields: solid texels for plain rects, an outline at the middle value inside each glyph.
TEST(Font, TheAtlasHoldsDistanceFieldsSharpAtAnySize) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->atlas()[0], 255);
  std::vector<Font::Quad> quads;
  font->LayoutLine("O", {0, 0}, 96, [&](const Font::Quad& q) { quads.push_back(q); });
  ASSERT_EQ(quads.size(), 1u);
  const Font::Quad& q = quads[0];
  EXPECT_GT(q.max.x - q.min.x, 40);  // a 96-pixel "O" is drawn from its field, not a 48-pixel bitmap's size
  // Across the glyph's middle row the field rises above the outline value (the ring) and falls below it.
  const int y = static_cast<int>((q.uvMin.y + q.uvMax.y) * 0.5f * Font::kAtlasSize);
  int inside = 0, outside = 0;
  for (int x = static_cast<int>(q.uvMin.x * Font::kAtlasSize); x < static_cast<int>(q.uvMax.x * Font::kAtlasSize);
       ++x) {
    const uint8_t d = font->atlas()[static_cast<size_t>(y) * Font::kAtlasSize + static_cast<size_t>(x)];
    (d > 128 ? inside : outside)++;
  }
  EXPECT_GT(inside, 2);
  EXPECT_GT(outside, 2);
}

// The fields are made once and read back from the cache on the next start; a damaged cache file is not used
// but made again, and a start without a cache folder still has its font.
TEST(Font, TheFieldsAreKeptInTheCacheAndADamagedCacheIsMadeAgain) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("font-cache-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto made = Font::Load(Font::kDefaultPath, dir);
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->fromCache());
  auto kept = Font::Load(Font::kDefaultPath, dir);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->fromCache());
  EXPECT_EQ(kept->atlas(), made->atlas());
  EXPECT_EQ(kept->Measure("Father is Watching TV", 24).x, made->Measure("Father is Watching TV", 24).x);
  std::vector<Font::Quad> a, b;
  made->LayoutLine("Mother", {0, 0}, 30, [&](const Font::Quad& q) { a.push_back(q); });
  kept->LayoutLine("Mother", {0, 0}, 30, [&](const Font::Quad& q) { b.push_back(q); });
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].uvMin, b[i].uvMin);

  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  const std::filesystem::path file = std::filesystem::directory_iterator(dir)->path();
  const auto size = std::filesystem::file_size(file);
  for (const char* damage : {"flip", "cut"}) {
    if (std::string(damage) == "flip") {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(size / 2));
      f.put('\x5a');
    } else {
      std::filesystem::resize_file(file, size - 100);
    }
    auto again = Font::Load(Font::kDefaultPath, dir);
    ASSERT_TRUE(again) << damage;
    EXPECT_FALSE(again->fromCache()) << damage;
    EXPECT_EQ(again->atlas(), made->atlas()) << damage;
    EXPECT_TRUE(Font::Load(Font::kDefaultPath, dir)->fromCache()) << damage << ": the cache was written again";
  }
  std::filesystem::remove_all(dir);
  auto uncached = Font::Load(Font::kDefaultPath, std::filesystem::path());
  ASSERT_TRUE(uncached);
  EXPECT_FALSE(uncached->fromCache());
}

TEST(Font, MissingFileGivesNull) { EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr); }

TEST(Font, DecodesUtf8AndSurvivesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  } cases[] = {
      {"Ab", {'A', 'b'}},         {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}}, {"\xC3", {'?'}},  // cut short
      {"\xE2\x82", {'?', '?'}},                     // cut short, then a stray continuation byte
      {"\x80z", {'?', 'z'}},                        // a continuation byte on its own
      {"\xC3(", {'?', '('}},                        // a lead byte without its continuation
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(engine::platform::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
}

}  // namespace
