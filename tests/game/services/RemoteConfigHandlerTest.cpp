/*
 * Runs RemoteConfigHandler against the world's RemoteConfig client, with a JSON file in a
 * temporary directory standing in for the server. Start configures the client, then loads a scene
 * holding the handler, so a test writes its file before calling it. Results are read from the
 * captured log, GetBool and the client's Info, after stepping the world until an expected log line
 * appears.
 */
#include "ServicesFixture.h"
#include "game/services/RemoteConfigHandler.h"

namespace {

using engine::sdk::DependencyStatus;
using engine::sdk::RemoteConfig;
using sneak::test::StepUntil;
using sneak::test::TempDir;
using sneak::test::TestWorld;
using sneak::test::WriteFile;

class RemoteConfigHandlerTest : public ::testing::Test {
 protected:
  // The instance is static, so a handler from an earlier test in the same process would otherwise
  // still be registered here.
  void SetUp() override { RemoteConfigHandler::instance.Reset(); }

  void Start(std::string url, DependencyStatus status = DependencyStatus::Available) {
    engine::sdk::RemoteConfigSettings s;
    s.url = std::move(url);
    s.updatePollSeconds = 5;
    s.dependencyStatus = status;
    // Must come before LoadNow, so that the handler finds the URL and dependency status in place
    // when its scene starts.
    tw->GetSystem<RemoteConfig>().Configure(s);
    tw.AddScene("Boot", [](engine::Scene& scene) {
      auto& handler = scene.CreateObject("RemoteConfigHandler").AddComponent<RemoteConfigHandler>();
      // Tests read configs[0] by position, so the order matters. The second default is true so
      // that a read of true shows the defaults were installed.
      handler.remoteConfigs.configs = {{"Max_PauseButton_AD", false}, {"Max_Small_Banner_AD", true}};
    });
    tw.LoadNow("Boot");
  }
  bool Logged(const std::string& text) {
    return StepUntil(tw, [&] { return tw.log().Contains(text); });
  }
  RemoteConfigHandler& handler() { return RemoteConfigHandler::Instance(); }
  // Where `text` first appears in the log, or -1.
  int LineOf(const std::string& text) {
    const auto& lines = tw.log().lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  TestWorld tw;
  TempDir dir;
};

TEST_F(RemoteConfigHandlerTest, StartsUpFetchesActivatesAndCopiesTheValues) {
  WriteFile(dir.path() / "rc.json", R"({"Max_PauseButton_AD": true})");
  Start(dir.FileUrl("rc.json"));
  // Waits for the last line of the sequence, so the earlier ones can be checked without further
  // stepping.
  ASSERT_TRUE(Logged("Max_Small_Banner_AD: True"));
  const char* order[] = {"RemoteConfig configured and ready!", "Fetching data...",
                         "Fetch completed successfully!",      "Remote data loaded and ready (last fetch time ",
                         "Max_PauseButton_AD: True",           "Max_Small_Banner_AD: True"};
  // LineOf gives -1 for a missing text, and -1 is not greater than -1, so even an absent first
  // line fails.
  int previous = -1;
  for (const char* text : order) {
    const int line = LineOf(text);
    EXPECT_GT(line, previous) << text;
    previous = line;
  }
  EXPECT_EQ(handler().dependencyStatus, static_cast<int32_t>(DependencyStatus::Available));
  EXPECT_TRUE(handler().remoteConfigs.configs[0].value);
  EXPECT_TRUE(RemoteConfigHandler::GetBool("Max_PauseButton_AD"));
}

TEST_F(RemoteConfigHandlerTest, AnUpdatePushedWhileTheGameRunsChangesTheNextRead) {
  WriteFile(dir.path() / "rc.json", R"({"Max_PauseButton_AD": false})");
  Start(dir.FileUrl("rc.json"));
  ASSERT_TRUE(Logged("Max_Small_Banner_AD: True"));
  EXPECT_FALSE(RemoteConfigHandler::GetBool("Max_PauseButton_AD"));

  WriteFile(dir.path() / "rc.json", R"({"Max_PauseButton_AD": true})");
  // Six seconds is longer than the 5-second poll interval set in Start, so a poll falls within it.
  tw.RunFor(6);
  ASSERT_TRUE(Logged("Auto-fetch has received a new config. Updated keys: Max_PauseButton_AD"));
  // Keeps stepping until the read changes, so the test does not rely on the new value being active
  // in the frame that logs the update.
  ASSERT_TRUE(StepUntil(tw, [] { return RemoteConfigHandler::GetBool("Max_PauseButton_AD"); }));
  // One activation from start-up and one from the pushed update.
  EXPECT_EQ(tw.log().Count("Remote data loaded and ready"), 2u);
  EXPECT_FALSE(handler().remoteConfigs.configs[0].value) << "the copy keeps the first activation's values";
}

// Without the server: a file that is not there, and a URL that cannot reach any network.
class NoServerTest : public RemoteConfigHandlerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoServerTest, TheFailureIsLoggedAndTheDefaultsStand) {
  // A leading slash marks a file name: "/nowhere.json" becomes the URL of nowhere.json in this
  // test's directory, which is never written. Other parameters are used as they stand.
  const std::string url = GetParam()[0] == '/' ? dir.FileUrl(GetParam() + 1) : GetParam();
  Start(url);
  ASSERT_TRUE(Logged("Fetch failed for unknown reason"));
  EXPECT_TRUE(tw.log().Contains("Fetching data..."));
  EXPECT_TRUE(tw.log().Contains("Fetch encountered an error."));
  EXPECT_FALSE(tw.log().Contains("Remote data loaded"));
  EXPECT_FALSE(RemoteConfigHandler::GetBool("Max_PauseButton_AD"));
  EXPECT_TRUE(RemoteConfigHandler::GetBool("Max_Small_Banner_AD"));
  EXPECT_EQ(tw->GetSystem<RemoteConfig>().Info().lastFetchStatus, engine::sdk::LastFetchStatus::Failure);
  EXPECT_FALSE(tw->GetSystem<RemoteConfig>().Info().failureMessage.empty());
}

INSTANTIATE_TEST_SUITE_P(Urls, NoServerTest, ::testing::Values("/nowhere.json", "http://", "ftp://127.0.0.1/x"));

TEST_F(RemoteConfigHandlerTest, UnresolvedDependenciesStopTheStartUp) {
  WriteFile(dir.path() / "rc.json", R"({"Max_PauseButton_AD": true})");
  Start(dir.FileUrl("rc.json"), DependencyStatus::UnavailableMissing);
  ASSERT_TRUE(Logged("UnavailableMissing"));
  // Ten seconds spans two poll intervals, giving an unwanted fetch time to show up before its
  // absence is checked.
  tw.RunFor(10);
  EXPECT_EQ(handler().dependencyStatus, static_cast<int32_t>(DependencyStatus::UnavailableMissing));
  EXPECT_FALSE(tw.log().Contains("Fetching data..."));
  EXPECT_FALSE(RemoteConfigHandler::GetBool("Max_Small_Banner_AD")) << "no defaults were installed";
}

}  // namespace
