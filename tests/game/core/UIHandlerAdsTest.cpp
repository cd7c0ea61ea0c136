// The house HUD's advertising and analytics steps with the ad manager present, on the local ad network.

#include <string>
#include <vector>

#include "../services/ServicesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/LoadingScript.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/interaction/RaycastHandler.h"

namespace {

using engine::sdk::AdFormat;
using sneak::test::ServicesFixture;

// Builds a small HUD on top of the services fixture and reads back what it did to the banners, the
// countdown object and the analytics log. A test calls Begin first, because the hud pointer is
// null until then.
class UIHandlerAdsTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // These records are static and could still refer to objects of the previous test's world.
    UIHandler::Instance.Reset();
    PlayerController::instance.Reset();
    RaycastHandler::instance.Reset();
    LoadingScript::instance.Reset();
  }

  // Every remote switch the HUD reads, with the banners on so that their swaps show.
  void Begin(bool interstitials, bool sixtySeconds = false) {
    // The switches are given before the HUD exists, so they are already in place when it starts.
    // One argument drives all six interstitial switches together.
    StartInitialised({{"Max_Small_Banner_AD", true},
                      {"Max_Big_Banner_AD", true},
                      {"AdAfterTime", interstitials},
                      {"Max_PauseButton_AD", interstitials},
                      {"Max_HomeButton_AD", interstitials},
                      {"Max_RestartButton_AD", interstitials},
                      {"Max_LevelComplete_AD", interstitials},
                      {"Max_LevelFailed_AD", interstitials},
                      {"ChangeFreeplayAdTimeTo_60Sec", sixtySeconds}});
    engine::SceneObject& canvas = tw->CreateObject("Hud");
    // Kept inactive while the fields are filled in, so the HUD does not wake with its buttons and
    // panels still unset.
    canvas.SetActive(false);
    hud = &canvas.AddComponent<UIHandler>();
    hud->interactHandBtn = &canvas.CreateChild("InteractBtn").AddComponent<engine::ui::Button>();
    hud->centerDot = &canvas.CreateChild("CenterDot").AddComponent<engine::ui::Image>();
    hud->pausePanel = &canvas.CreateChild("PausePanel");
    hud->levelCompletePanel = &canvas.CreateChild("CompletePanel");
    hud->failPanel = &canvas.CreateChild("FailPanel");
    // The list holds pointers to the three panel fields, hence the double dereference to reach
    // each object.
    for (auto* panel : {&hud->pausePanel, &hud->levelCompletePanel, &hud->failPanel}) (*panel)->SetActive(false);
    canvas.SetActive(true);
    tw.StepFrames(2);  // the HUD starts
  }

  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : tw->GetSystem<engine::sdk::Analytics>().recentEvents()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // that drops events logged by other parts of the services.
      if (e.name.rfind("Zem_Pibo", 0) == 0) names.push_back(e.name);
    }
    return names;
  }
  // An empty log gives false, so back() is not called on an empty vector.
  bool Last(const std::string& name) {
    const auto names = Events();
    return !names.empty() && names.back() == name;
  }
  bool BannerUp() {
    // The lookup gives null when no banner has that id, and that counts as not shown.
    const auto* b = ads().FindBanner(AdFormat::Banner, manager().BannerID);
    return b && b->visible;
  }
  bool RectUp() {
    const auto* b = ads().FindBanner(AdFormat::MRec, manager().RectBannerID);
    return b && b->visible;
  }
  bool CountdownShown() { return manager().adsTimer->activeSelf(); }

  UIHandler* hud = nullptr;
};

TEST_F(UIHandlerAdsTest, StartShowsTheBannerAndLogsTheStart) {
  Begin(false);
  EXPECT_TRUE(BannerUp());
  EXPECT_FALSE(RectUp());
  EXPECT_EQ(Events(), std::vector<std::string>{"Zem_Pibo_Game_Start"});
  // 90 seconds is the ad period while the sixty-second switch is off.
  EXPECT_FLOAT_EQ(hud->tempTtime, 90);
}

// Each button: the banner swap, the interstitial only while its switch is on, the event.
struct ButtonCase {
  const char* name;
  void (*op)(UIHandler&);
  const char* event;
  int banner;  // 1 shown afterwards, 0 hidden, -1 untouched
  int rect;
  // A pointer to the panel field, so one table can serve any HUD instance; null where the button
  // opens no panel.
  engine::Ref<engine::SceneObject> UIHandler::*panel;
};
const ButtonCase kButtons[] = {
    {"pause", [](UIHandler& h) { h.OpenPause(); }, "Zem_Pibo_Game_Paused", 0, 1, &UIHandler::pausePanel},
    {"complete", [](UIHandler& h) { h.LevelComplete(); }, "Zem_Pibo_Game_Complete", 0, 1,
     &UIHandler::levelCompletePanel},
    {"failed", [](UIHandler& h) { h.LevelFailed(); }, "Zem_Pibo_Game_Failed", 0, 1, &UIHandler::failPanel},
    {"home", [](UIHandler& h) { h.GoToHome(); }, "Zem_Pibo_Home", -1, -1, nullptr},
    {"restart", [](UIHandler& h) { h.Restart(); }, "Zem_Pibo_Game_Restart", -1, -1, nullptr},
};

// The parameter pairs an index into kButtons with whether the interstitial switches are on.
class UIHandlerButtonAdsTest : public UIHandlerAdsTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(UIHandlerButtonAdsTest, SwapsTheBannersShowsItsAdAndLogsItsEvent) {
  const ButtonCase& c = kButtons[std::get<0>(GetParam())];
  const bool interstitials = std::get<1>(GetParam());
  SCOPED_TRACE(c.name);
  Begin(interstitials);
  // Read before the button is pressed, because a row with -1 expects the state to be the same
  // afterwards.
  const bool bannerBefore = BannerUp(), rectBefore = RectUp();
  c.op(*hud);
  EXPECT_TRUE(Last(c.event));
  // For pause the row holds 0 and 1, so the banner must be down and the rectangle up; for home it
  // holds -1 twice, so both must equal the values read before.
  EXPECT_EQ(BannerUp(), c.banner < 0 ? bannerBefore : c.banner == 1);
  EXPECT_EQ(RectUp(), c.rect < 0 ? rectBefore : c.rect == 1);
  tw.Step();
  // The countdown object stands for the interstitial: it must be up after a step exactly when the
  // switches were on.
  EXPECT_EQ(CountdownShown(), interstitials);
  if (c.panel) {
    EXPECT_TRUE((hud->*c.panel)->activeSelf());
  }
}

// Five buttons times two switch states gives ten cases. The end of Range is exclusive, so it has
// to follow the length of kButtons when a row is added.
INSTANTIATE_TEST_SUITE_P(Buttons, UIHandlerButtonAdsTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()));

TEST_F(UIHandlerAdsTest, ResumeSwapsBackAndLogsTheResume) {
  Begin(false);
  hud->OpenPause();
  hud->ClosePause();
  EXPECT_TRUE(BannerUp());
  EXPECT_FALSE(RectUp());
  // Compares the whole list, so an extra or repeated event fails as well as a missing one.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Zem_Pibo_Game_Start", "Zem_Pibo_Game_Paused", "Zem_Pibo_Game_Resume"}));
  EXPECT_FALSE(hud->pausePanel->activeSelf());
}

class UIHandlerAdTimerTest : public UIHandlerAdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UIHandlerAdTimerTest, ShowsAnInterstitialAtItsPeriod) {
  {
    const bool sixty = GetParam();
    const float period = sixty ? 60.0f : 90.0f;
    Begin(true, sixty);
    EXPECT_FLOAT_EQ(hud->tempTtime, period);
    // With the 90 second period this stops at about 89 seconds, just short of the ad; the next 1.1
    // seconds carry it to about 90.1, just past it.
    tw.RunFor(period - 1);
    EXPECT_FALSE(CountdownShown());
    EXPECT_FALSE(Last("Zem_Pibo_Game_AdAfterTime"));
    tw.RunFor(1.1);
    EXPECT_TRUE(Last("Zem_Pibo_Game_AdAfterTime"));
    EXPECT_TRUE(CountdownShown());
    EXPECT_GT(hud->timeToShowAd, period - 1);  // the period starts again
  }
}

INSTANTIATE_TEST_SUITE_P(Periods, UIHandlerAdTimerTest, ::testing::Bool());

}  // namespace
