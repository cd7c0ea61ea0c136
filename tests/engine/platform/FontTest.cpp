#include <gtest/gtest.h>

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
