/*
 * Drives the boot components through simulated time and checks which scene is active at each
 * point. Every test starts from a cleared ad manager and movie hook, with empty target scenes
 * already registered, then adds its own starting scene, loads it and advances the clock. Results
 * are read from the active scene's name, the log and the calls recorded by the hook.
 */
#include <gtest/gtest.h>

#include "engine/platform/VideoPlayer.h"
#include "engine/sdk/AdNetwork.h"
#include "game/boot/First.h"
#include "game/boot/GameSplash.h"
#include "game/services/AdsManagerWrapper.h"
#include "support/TestWorld.h"

namespace {

using sneak::test::TestWorld;

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsManagerWrapper::Instance.Reset();
    GameSplash::playFullScreenMovie = nullptr;
    tw.AddScene("Loading", [](engine::Scene&) {});
    tw.AddScene("Main_Menu", [](engine::Scene&) {});
  }
  // The hook set by a test captures that test's local vector by reference, so it must not outlive
  // the test.
  void TearDown() override { GameSplash::playFullScreenMovie = nullptr; }
  std::string active() { return tw->scenes().activeScene().name(); }

  TestWorld tw;
};

TEST_F(BootTest, FirstStartsTheAdsAfterTwoSecondsAndOpensLoadingAfterSix) {
  engine::sdk::AdUnitSettings units;
  units.sdkKey = "boot-sdk-key-01";
  tw->GetSystem<engine::sdk::AdNetwork>().SetUnitSettings(units);
  tw.AddScene("First", [](engine::Scene& s) {
    s.CreateObject("First").AddComponent<First>();
    s.CreateObject("AdsManager").AddComponent<AdsManagerWrapper>();
  });
  tw.LoadNow("First");
  // The checks fall at 1.9 s and 2.1 s around the start of the ads, then at 5.9 s and 6.1 s around
  // the scene change.
  tw.RunFor(1.9);
  EXPECT_FALSE(tw.log().Contains("InitCalled"));
  tw.RunFor(0.2);
  EXPECT_TRUE(tw.log().Contains("InitCalled"));
  tw.RunFor(3.8);
  EXPECT_EQ(active(), "First");
  tw.RunFor(0.2);
  EXPECT_EQ(active(), "Loading");
  EXPECT_TRUE(AdsManagerWrapper::Instance->InitSucceded) << "the manager lives on in the loading scene";
}

TEST_F(BootTest, FirstWithoutAnAdManagerStillOpensLoading) {
  tw.AddScene("First", [](engine::Scene& s) { s.CreateObject("First").AddComponent<First>(); });
  tw.LoadNow("First");
  tw.RunFor(6.1);
  EXPECT_EQ(active(), "Loading");
  EXPECT_FALSE(tw.log().Contains("InitCalled"));
}

TEST_F(BootTest, GameSplashPlaysItsVideoThenOpensTheMainMenu) {
  std::vector<std::string> played;
  GameSplash::playFullScreenMovie = [&](const std::string& name) { played.push_back(name); };
  for (const std::string video : {"", "intro.mp4"}) {
    SCOPED_TRACE(video);
    played.clear();
    // The second pass registers the same scene name with another clip, so it relies on the later
    // builder being the one loaded.
    tw.AddScene("Splash",
                [video](engine::Scene& s) { s.CreateObject("Splash").AddComponent<GameSplash>().videoName = video; });
    tw.LoadNow("Splash");
    EXPECT_EQ(active(), "Splash");
    tw.StepFrames(2);
    EXPECT_EQ(active(), "Main_Menu");
    EXPECT_EQ(played.size(), video.empty() ? 0u : 1u);
  }
}

// Without the platform's own player the splash hands its clip to the engine's full-screen stand-in beside it.
TEST_F(BootTest, GameSplashPlaysThroughTheEnginesVideoStandIn) {
  tw.AddScene("Splash", [](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("Splash");
    o.AddComponent<engine::VideoPlayer>();
    o.AddComponent<GameSplash>().videoName = "intro.mp4";
  });
  // The static hook is null here, so the clip name goes to the component. The file does not exist,
  // and the menu must open regardless.
  tw.LoadNow("Splash");
  tw.StepFrames(2);
  EXPECT_TRUE(tw.log().Contains("VideoPlayer: no video file \"intro.mp4\"")) << "the clip went to the player";
  EXPECT_EQ(active(), "Main_Menu");
}

}  // namespace
