/*
 * Tests the classic level HUD and the two components that drive it from the level: a hazard that
 * fails the level on touch and a handler that passes on completion and camera turns. Progress and
 * coins live in stored keys, so a test writes the keys, builds the HUD, steps a frame and then
 * calls the HUD's button methods directly. Results are read from the panels, the keys, the logged
 * event names and the static scene-change details. Several effects come a frame or some seconds
 * after the call, and those waits run on scaled game time.
 */
#include <gtest/gtest.h>

#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/audio/PausePanelSoundHandler.h"
#include "game/core/currentSceneChangeDetails.h"
#include "game/levelmode/GamePlayHud.h"
#include "game/levelmode/LEvelFail.h"
#include "game/levelmode/LevelHandler.h"
#include "game/services/ServicesFixture.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// The classic HUD with its three panels, built in the active scene once the stored keys are set.
GamePlayHud& BuildHud(World& world) {
  // The root stays inactive until the three panels are attached and hidden, so that the HUD finds
  // its fields set when it is activated at the end.
  SceneObject& root = world.CreateObject("GamePlayHUD");
  root.SetActive(false);
  auto& hud = root.AddComponent<GamePlayHud>();
  // Each child's name is paired with a pointer to the HUD field it fills, which lets one loop
  // create and assign all three.
  for (auto [name, field] : {std::pair{"PausePanel", &GamePlayHud::PauseDialog},
                             std::pair{"LevelCompletePanel", &GamePlayHud::LevelComplete},
                             std::pair{"FailPanel", &GamePlayHud::LevelFail}}) {
    SceneObject& panel = root.CreateChild(name);
    panel.SetActive(false);
    hud.*field = &panel;
  }
  hud.PauseDialog->AddComponent<PausePanelSoundHandler>();
  root.SetActive(true);
  return hud;
}

// With the ad manager, so that the classic events are logged.
class ClassicHudTest : public sneak::test::ServicesFixture {
 protected:
  // The keys must be written before BuildHud, and the step lets the HUD start. The progress key
  // ends in the mode number, so mode 1 uses clearLevelsMode01. Levels count from 0.
  GamePlayHud& StartLevel(int mode, int level, int cleared) {
    Prefs::SetInt("Mode", mode);
    Prefs::SetInt("selectedLevel", level);
    Prefs::SetInt("clearLevelsMode0" + std::to_string(mode), cleared);
    Start();
    GamePlayHud& hud = BuildHud(tw.world());
    tw.Step();
    return hud;
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : tw->GetSystem<sdk::Analytics>().recentEvents()) names.push_back(e.name);
    return names;
  }
  bool Logged(const std::string& name) {
    const auto names = Events();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(ClassicHudTest, CompletingALevelPaysAndUnlocksOnlyTheNextOne) {
  struct Case {
    int level, cleared, clearedAfter;
  };
  // Progress grows only when the level played equals the number cleared: 2 with 2 gives 3, and 0
  // with 0 gives 1. Replaying level 2 with 5 cleared leaves 5, and level 3 with only 1 cleared
  // leaves 1.
  for (const Case c : {Case{2, 2, 3}, Case{2, 5, 5}, Case{0, 0, 1}, Case{3, 1, 1}}) {
    SetUp();  // a fresh world per case
    Prefs::SetInt("Coins", 100);
    GamePlayHud& hud = StartLevel(1, c.level, c.cleared);
    EXPECT_EQ(hud.unlockedLevel, c.cleared);
    hud.ShowLevelCompleteDialog();
    EXPECT_EQ(Prefs::GetInt("Coins"), 300);  // at once; the rest a frame later
    EXPECT_FALSE(hud.LevelComplete->activeSelf());
    tw.Step();
    EXPECT_TRUE(hud.LevelComplete->activeSelf());
    EXPECT_EQ(Prefs::GetInt("clearLevelsMode01"), c.clearedAfter) << c.level << " " << c.cleared;
    EXPECT_EQ(hud.unlockedLevel, c.clearedAfter);
    EXPECT_TRUE(Logged("Mode01_Level0" + std::to_string(c.level) + "_Win"));
  }
}

TEST_F(ClassicHudTest, TheFifthLevelGoesBackToTheMenuWithoutThePanel) {
  Prefs::SetInt("Coins", 50);
  // Index 4 is the fifth level. Its 200 coins are still paid (50 becomes 250) and the win is
  // logged, but the cleared count stays at 4.
  GamePlayHud& hud = StartLevel(2, 4, 4);
  // These are set to the opposite of what is expected below, so that the checks prove the HUD
  // changed them.
  currentSceneChangeDetails::sceneName = "GamePlay 3-New";
  currentSceneChangeDetails::GotoModesFromGameplay = true;
  hud.ShowLevelCompleteDialog();
  tw.Step();
  EXPECT_EQ(Prefs::GetInt("Coins"), 250);
  EXPECT_TRUE(Logged("Mode02_Level04_Win"));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("selectedLevel", -1), 0);
  EXPECT_EQ(Prefs::GetInt("clearLevelsMode02"), 4);
  EXPECT_FALSE(hud.LevelComplete->activeSelf());
  EXPECT_EQ(currentSceneChangeDetails::sceneName, "MainMenu");
  EXPECT_FALSE(currentSceneChangeDetails::GotoModesFromGameplay);
  EXPECT_TRUE(currentSceneChangeDetails::MainMenuBackFromGamePlay);
}

TEST_F(ClassicHudTest, NextCarriesTheNewLevelNumber) {
  GamePlayHud& hud = StartLevel(1, 3, 3);
  EXPECT_TRUE(Logged("Mode01_Level03_Start") == false);  // the loader logs the start, not the HUD
  // Next stores level 4 before it logs, so its event carries the new number, and the Home and
  // Restart events after it carry 04 too.
  hud.OnNextPressed();
  EXPECT_EQ(Prefs::GetInt("selectedLevel"), 4);
  EXPECT_TRUE(Logged("Mode01_Level04_Next"));
  EXPECT_EQ(currentSceneChangeDetails::sceneName, "GamePlay 3-New");
  hud.OnHomePressed();
  EXPECT_TRUE(Logged("Mode01_Level04_Home"));
  EXPECT_EQ(currentSceneChangeDetails::sceneName, "MainMenu");
  hud.OnRestartPressed();
  EXPECT_TRUE(Logged("Mode01_Level04_Restart"));
  EXPECT_EQ(currentSceneChangeDetails::sceneName, "Game");  // the scene it is in
}

TEST_F(ClassicHudTest, AFailDuringThePauseWaitsForTheResume) {
  GamePlayHud& hud = StartLevel(1, 0, 0);
  hud.OnPausePressed();
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 0.0001f);
  EXPECT_TRUE(hud.PauseDialog->activeSelf());
  EXPECT_TRUE(Logged("Mode01_Level00_Pause"));
  hud.ShowFailedDialog();
  tw.RunFor(60);  // 6 ms of game time
  EXPECT_FALSE(hud.LevelFail->activeSelf());
  hud.OnResumePressed();
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 1.0f);
  EXPECT_FALSE(hud.PauseDialog->activeSelf());
  EXPECT_TRUE(Logged("Mode01_Level00_Resume"));
  // The fail delay has counted 0.006 s from the pause plus 1.9 s here, about 1.91 s. The next 0.2
  // s takes it past 2 s, and the panel shows.
  tw.RunFor(1.9);
  EXPECT_FALSE(hud.LevelFail->activeSelf());
  tw.RunFor(0.2);
  EXPECT_TRUE(hud.LevelFail->activeSelf());
}

// This uses a bare TestWorld instead of the services fixture, so pausing, paying and unlocking
// must work without the ad manager.
TEST(ClassicHudNoAds, WithoutTheAdManagerNothingIsLoggedAndEverythingElseRuns) {
  TestWorld w;
  GamePlayHud& hud = BuildHud(w.world());
  w.Step();
  EXPECT_EQ(hud.mode, 1);  // fresh install: mode 1, level 0
  EXPECT_EQ(hud.selectedLevel, 0);
  hud.OnPausePressed();
  EXPECT_FLOAT_EQ(w->time().timeScale(), 0.0001f);
  hud.OnResumePressed();
  hud.ShowLevelCompleteDialog();
  w.Step();
  EXPECT_TRUE(hud.LevelComplete->activeSelf());
  EXPECT_EQ(Prefs::GetInt("Coins"), 200);
  EXPECT_EQ(Prefs::GetInt("clearLevelsMode01"), 1);
  EXPECT_TRUE(w->GetSystem<sdk::Analytics>().recentEvents().empty());
  hud.PlayClickSound();  // no menu sound manager: nothing
}

TEST(LEvelFailTest, OnlyThePlayersBodiesFailTheLevel) {
  struct Case {
    const char* tag;
    bool fails;
  };
  // The tag must match one of three exact names: PlayerCar begins with Player and still does no
  // harm, so a prefix test would break this table.
  for (const Case c : {Case{"Enemy", false}, Case{"Untagged", false}, Case{"PlayerCar", false}, Case{"Player", true},
                       Case{"PlayerT", true}, Case{"PlayerC", true}}) {
    TestWorld w;
    GamePlayHud& hud = BuildHud(w.world());
    SceneObject& spikes = w->CreateObject("Spikes");
    spikes.AddComponent<BoxCollider>();
    auto& hazard = spikes.AddComponent<LEvelFail>();  // finds the HUD itself
    SceneObject& visitor = w->CreateObject("Visitor");
    visitor.SetTag(c.tag);
    Collision hit;
    hit.collider = &visitor.AddComponent<BoxCollider>();
    // The step comes before the hit because the hazard looks up the HUD when it starts.
    w.Step();
    ASSERT_EQ(hazard.GP.Get(), &hud);
    hazard.OnCollisionEnter(hit);
    // A fail shows its panel about 2 s after the call, so 2.1 s is long enough to see it, or to
    // see that none comes.
    w.RunFor(2.1);
    EXPECT_EQ(hud.LevelFail->activeSelf(), c.fails) << c.tag;
  }
}

TEST(LevelHandlerTest, BridgesTheLevelToTheHudAndTheCamera) {
  TestWorld w;
  GamePlayHud& hud = BuildHud(w.world());
  SceneObject& cameraObject = w->CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<ThirdPersonCamera>();
  SceneObject& level = w->CreateObject("Level");
  auto& handler = level.AddComponent<LevelHandler>();
  handler.thirdPersonCamera = &camera;
  w.Step();
  ASSERT_EQ(handler.gamePlayHUD.Get(), &hud.gameObject());
  handler.SetCameraXvalues(135);
  w.RunFor(0.3);
  // The turn is delayed: it has not happened at 0.3 s and is done by 0.4 s.
  EXPECT_NE(camera.horizontalLook(), 135);
  w.RunFor(0.1);
  EXPECT_FLOAT_EQ(camera.horizontalLook(), 135);
  handler.LevelComplete();
  w.Step();
  EXPECT_TRUE(hud.LevelComplete->activeSelf());
  handler.HideShowGamePlayHUD(false);
  EXPECT_FALSE(hud.gameObject().activeSelf());
  handler.thirdPersonCamera = {};
  handler.SetCameraXvalues(10);  // no camera: nothing
  // The run goes past the 0.4 s in which the turn would have been applied, so a delayed step that
  // used the empty reference would show up here.
  w.RunFor(1);
}

}  // namespace
