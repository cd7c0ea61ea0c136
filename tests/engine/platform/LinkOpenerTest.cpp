/*
 * Checks which links may be opened, first through the bare test on a URL and then through the
 * application, which records, logs or hands on what passes.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/LinkOpener.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(LinkOpener, OnlyWebLinksWithAHostOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"--help", false},
      {"-https://example.org", false},
      {"/usr/bin/xterm", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--foo", false},
      {"https://example.org/\x01", false},
      {" https://example.org", false},
      {"market://details?id=x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::platform::IsOpenableLink(c.url), c.opens) << c.url;
}

TEST(LinkOpener, ApplicationRefusesBadLinksAndLogsGoodOnesHeadless) {
  sneak::test::TestWorld tw;
  engine::Application& app = engine::Application::Of(tw.world());
  EXPECT_TRUE(app.OpenURL("https://example.org/more-games"));
  EXPECT_FALSE(app.OpenURL("file:///home"));
  // Without a handler an accepted link is just recorded, and the refused one leaves no entry.
  ASSERT_EQ(app.openedLinks().size(), 1u);
  EXPECT_EQ(app.openedLinks()[0], "https://example.org/more-games");
  EXPECT_TRUE(tw.log().Contains("not opened"));
  EXPECT_TRUE(tw.log().Contains("refused"));

  std::vector<std::string> handed;
  app.SetLinkHandler([&](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  app.OpenURL("http://example.org/x");
  app.OpenURL("javascript:void(0)");
  // The handler comes after the check, so the script link never reaches it.
  EXPECT_EQ(handed, std::vector<std::string>{"http://example.org/x"});
}

}  // namespace
