#include "HouseHudFixture.h"

namespace {
using namespace engine;
using sneak::test::HouseHudFixture;

// The build list of the game, each scene holding one marker object named after it; "Loading" holds the
// loader with its bar and text (32 steps of 1/32, one frame each: about half a second for a full bar).
struct LoaderTest : HouseHudFixture {
  void SetUp() override {
    HouseHudFixture::SetUp();
    for (const char* name : {"First", "Loading", "MainMenu", "GamePlay 3-New", "LevelMode", "House"}) {
      w.AddScene(name, [name, this](Scene& s) {
        s.CreateObject(std::string("In ") + name);
        if (std::string(name) == "Loading") BuildLoader(s);
      });
    }
  }
  void BuildLoader(Scene& s) {
    SceneObject& o = s.CreateObject("LoadingPanel");
    o.AddComponent<ui::CanvasGroup>();
    auto& loader = o.AddComponent<LoadingScript>();
    loader.loadingFill = &o.CreateChild("Bar").AddComponent<ui::Image>();
    loader.loadingProgress = &o.CreateChild("Percent").AddComponent<ui::Text>();
    loader.addition = 1.0f / 32;
    loader.wait = 0.015f;
    loader.isaddedanyfirstscene = isaddedanyfirstscene;
  }
  std::string Active() { return w->scenes().activeScene().name(); }
  // Frames until the active scene changes, at most `limit` seconds.
  double SecondsUntilSceneChange(double limit = 10) {
    const std::string from = Active();
    const double start = w->time().realtimeSinceStartup();
    while (Active() == from && w->time().realtimeSinceStartup() - start < limit) w.Step();
    return w->time().realtimeSinceStartup() - start;
  }
  bool isaddedanyfirstscene = true;
};

TEST_F(LoaderTest, FirstStartBringsUpTheMainMenuAfterTheDelayAndAFullBar) {
  w.LoadNow("Loading");
  const double took = SecondsUntilSceneChange();
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_GT(took, 0.6 + 31 * sneak::test::TestWorld::kFrame);
  EXPECT_LT(took, 2.0);
  auto& loader = LoadingScript::Instance();
  auto* panel = loader.GetComponent<ui::CanvasGroup>();
  EXPECT_EQ(panel->alpha, 1);                          // still covered: uncovered one second later
  EXPECT_EQ(loader.loadingProgress->text(), "100 %");  // the number is the bar's fill
  w.RunFor(1.05);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_FALSE(panel->blocksRaycasts);
  EXPECT_EQ(loader.loadingProgress->text(), "0 %");
  EXPECT_FALSE(LoadingScript::OnceOnly);
}

TEST_F(LoaderTest, WithoutTheExtraFirstSceneIndicesAreLoweredByOne) {
  isaddedanyfirstscene = false;
  w.LoadNow("Loading");  // its own start-up asks for 2 and gets 1: itself again
  SecondsUntilSceneChange();
  LoadingScript::Instance().loadscene(5);
  SecondsUntilSceneChange();
  EXPECT_EQ(Active(), "LevelMode");
}

TEST_F(LoaderTest, APausedGameLoadsAtNormalPaceAndComesBackUnpaused) {
  w.LoadNow("Loading");
  SecondsUntilSceneChange();
  w.RunFor(1.1);
  w->time().SetTimeScale(0);
  LoadingScript::Instance().loadscene(5);
  const double took = SecondsUntilSceneChange();
  EXPECT_EQ(Active(), "House");
  EXPECT_LT(took, 2.0);
  EXPECT_EQ(w->time().timeScale(), 1.0f);
  w.RunFor(1.1);
  EXPECT_EQ(LoadingScript::Instance().GetComponent<ui::CanvasGroup>()->alpha, 0);
}

TEST_F(LoaderTest, ARestartFromTheHudFinishesThoughTheHudGoesWithItsScene) {
  w.LoadNow("Loading");
  SecondsUntilSceneChange();
  w.LoadNow("House");
  BuildHud();
  w.Step();
  Ref<UIHandler> oldHud(hud);
  hud->Restart();
  SecondsUntilSceneChange();
  EXPECT_EQ(Active(), "House");
  EXPECT_FALSE(oldHud);
  EXPECT_NE(w->Find("In House"), nullptr);
}

// The number under the bar says how full the bar is, whatever the step: half a bar reads 50 %, a full one 100 %.
TEST_F(LoaderTest, ThePercentageIsTheBarsFill) {
  struct Case {
    float addition;
    const char* half;
  };
  for (const Case c : {Case{0.02f, "50 %"}, Case{0.01f, "50 %"}, Case{0.3f, "60 %"}}) {
    SCOPED_TRACE(c.addition);
    LoadingScript::instance.Reset();
    w.LoadNow("Loading");
    auto& loader = LoadingScript::Instance();
    loader.addition = c.addition;
    std::string atHalf, atFull;
    const double start = w->time().realtimeSinceStartup();
    while (Active() == "Loading" && w->time().realtimeSinceStartup() - start < 30) {
      w.Step();
      const float fill = loader.loadingFill->fillAmount();
      if (atHalf.empty() && fill >= 0.5f - 1e-4f) atHalf = loader.loadingProgress->text();
      if (atFull.empty() && fill >= 1) atFull = loader.loadingProgress->text();
    }
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(atHalf, c.half);
    EXPECT_EQ(atFull, "100 %");
    w.RunFor(1.1);
    w->Destroy(&loader.gameObject());
    w.Step();
  }
}

// The house opened on its own (no "Loading" scene before it): the restart makes a loader on demand, and that
// loader must bring the house back, not the main menu.
TEST_F(LoaderTest, ARestartInAHouseOpenedDirectlyComesBackToTheHouse) {
  w.LoadNow("House");
  BuildHud();
  w.Step();
  hud->Restart();
  SecondsUntilSceneChange();
  EXPECT_EQ(Active(), "House");
  w.RunFor(3);
  EXPECT_EQ(Active(), "House");
  EXPECT_NE(w->Find("In House"), nullptr);
}

TEST_F(LoaderTest, AnIndexThatNamesNoSceneUncoversTheScreen) {
  w.LoadNow("Loading");
  SecondsUntilSceneChange();
  LoadingScript::Instance().loadscene(42);
  w.StepFrames(3);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(LoadingScript::Instance().GetComponent<ui::CanvasGroup>()->alpha, 0);
  EXPECT_TRUE(w.log().Contains("names no scene"));
}

}  // namespace
