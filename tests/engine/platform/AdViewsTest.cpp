/*
 * Shows simulated full-screen ads over a small game screen and checks what the player sees, can
 * press and gets paid for. The fixture installs the input, event and ad systems, builds the
 * button, then configures and initializes the network before any ad is loaded. Button clicks and
 * ad events append to one shared list, so its order tells which came first. Tests load and show an
 * ad, let time pass, close it by key, by button or through a scripted playthrough, and compare the
 * list.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AdViews.h"
#include "engine/platform/HudShortcuts.h"
#include "engine/platform/Playthrough.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::platform::AdViews;
using engine::platform::Playthrough;
using engine::platform::PlaythroughRunner;
using engine::sdk::AdFormat;
using engine::sdk::AdNetwork;
using engine::sdk::AdNetworkSettings;
using nlohmann::json;

// A window's world: a "Go" button under the ad views and a network whose ads wait on their end card.
struct AdViewsTest : ::testing::Test {
  sneak::test::TestWorld tw;
  std::vector<std::string> calls;

  AdViewsTest() {
    engine::InputSystem::Of(tw.world());
    engine::ui::EventSystem::Of(tw.world());
    AdViews::Install(tw.world());
    engine::platform::HudShortcuts::Install(tw.world());
    auto& canvas = tw->CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& go = engine::ui::CreateUiObject(canvas, "Go");
    go.GetComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {200, 80});
    go.AddComponent<engine::ui::Image>();
    go.AddComponent<engine::ui::Button>().onClick.AddListener([this] { calls.push_back("Go"); });

    AdNetworkSettings s;
    // With no latency an ad is ready within the three frames Show allows. The lengths are kept
    // apart on purpose of timing: a 1 s video, a 3 s interstitial and a 10 s end card.
    s.initLatency = 0;
    s.rewarded.loadLatency = s.interstitial.loadLatency = 0;
    s.rewardedSeconds = 1;
    s.interstitialSeconds = 3;
    s.endCardSeconds = 10;
    s.headless = false;
    ads().Configure(s);
    ads().SetSdkKey("sdk-key-123456");
    ads().InitializeSdk();
    tw.Step();
    auto& rewarded = ads().Events(AdFormat::Rewarded);
    rewarded.receivedReward.AddListener([this](const auto&) { calls.push_back("reward"); });
    rewarded.hidden.AddListener([this](const auto&) { calls.push_back("hidden"); });
    ads().Events(AdFormat::Interstitial).hidden.AddListener([this](const auto&) { calls.push_back("hidden"); });
  }
  AdNetwork& ads() { return tw->GetSystem<AdNetwork>(); }
  // Loading, readiness and showing must come in this order, with frames between them for the
  // network to advance. A failed ASSERT leaves this helper, which must return void for that.
  void Show(AdFormat format, const char* id) {
    ads().LoadAd(format, id);
    tw.StepFrames(3);
    ASSERT_TRUE(ads().IsAdReady(format, id));
    ads().ShowAd(format, id);
    tw.StepFrames(2);
    ASSERT_NE(ads().overlay(), nullptr);
  }
  // Asks for a control that is really on show, so a button covered by the ad's backdrop counts as
  // absent although its object exists.
  bool Shown(const char* name) { return engine::platform::FindShownControl(tw.world(), name) != nullptr; }
  std::string Text(const char* name) {
    engine::SceneObject* o = tw->Find(name);
    auto* t = o ? o->GetComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text() : "";
  }
};

TEST_F(AdViewsTest, AFullScreenAdCoversTheGameUntilThePlayerClosesIt) {
  Show(AdFormat::Rewarded, "video");
  EXPECT_EQ(Text("AdTitle"), "Rewarded video");
  EXPECT_NE(Text("AdStatus").find("Watch to the end"), std::string::npos);
  EXPECT_FALSE(Shown("Go")) << "the ad's backdrop covers every control under it";
  EXPECT_EQ(Text("AdCloseBtn"), "Close (no reward)");
  // Show has already stepped two frames, so this passes the 1 s mark where the reward falls due,
  // while the ad is still up.
  tw.RunFor(1.2);
  EXPECT_EQ(calls, std::vector<std::string>{"reward"});
  EXPECT_NE(Text("AdStatus").find("Reward earned"), std::string::npos);
  // In the window the end card stays until the close button (or Esc) is pressed.
  tw.RunFor(2);
  // About 3.2 s have gone by, well inside the 10 s end card, so the ad is still waiting for the
  // player.
  ASSERT_NE(ads().overlay(), nullptr);
  engine::InputSystem::Of(tw.world()).PressKey(engine::KeyCode::Escape);
  tw.Step();
  engine::InputSystem::Of(tw.world()).ReleaseKey(engine::KeyCode::Escape);
  tw.StepFrames(2);
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
  EXPECT_TRUE(Shown("Go"));
  EXPECT_EQ(tw->Find("AdOverlay"), nullptr) << "the overlay is put away";
}

TEST_F(AdViewsTest, AnInterstitialOffersItsCloseButtonOnlyOnceItMayBeClosed) {
  Show(AdFormat::Interstitial, "inter");
  EXPECT_FALSE(Shown("AdCloseBtn"));
  // The button was missing after two frames and is there after about 1.6 s, before the
  // interstitial's 3 s are over.
  tw.RunFor(1.6);
  EXPECT_TRUE(Shown("AdCloseBtn"));
  EXPECT_TRUE(engine::platform::PressShownControl(tw.world(), "AdCloseBtn"));
  tw.StepFrames(2);
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
}

// A script's tap waits while a full-screen ad runs; the player closes it on its end card, so a rewarded video
// pays, and then taps what they meant to.
TEST_F(AdViewsTest, APlaythroughWaitsOutTheAdThenClosesItBeforeItsNextTap) {
  Show(AdFormat::Rewarded, "video");
  std::string error;
  auto script = Playthrough::Parse(json::parse(R"({"steps": [{"do": "tap", "control": "Go"}]})"), &error);
  ASSERT_TRUE(script) << error;
  PlaythroughRunner runner(tw.world(), std::move(*script), nullptr);
  // At about 1/60 s a frame, 300 frames make 5 s: enough for the 1 s video but less than the 10 s
  // end card, so the runner has to close the ad itself to finish in time.
  for (int i = 0; i < 300 && !runner.done(); ++i) {
    runner.BeforeFrame();
    tw.Step();
    runner.AfterFrame();
  }
  ASSERT_TRUE(runner.done());
  EXPECT_FALSE(runner.failed()) << runner.failure();
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden", "Go"}));
}

}  // namespace
