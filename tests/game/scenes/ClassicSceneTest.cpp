/*
 * Plays the level scene as a player would and checks the levels it builds, the car and robot
 * change, the finish and its reward, rockets, pausing, and the error for a mode that has no level.
 * Most tests choose a level through two stored prefs and load the scene directly, while the pause
 * test reaches it through the menu. Clicks go to UI objects by name, and the world's clock is then
 * run on for a set time before the outcome is read.
 */
#include <algorithm>

#include "HouseFixture.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/cutscenes/Fight_Tutorial.h"
#include "game/cutscenes/Tutorial_Show_Enabler.h"
#include "game/levelmode/ClassicVehicle.h"
#include "game/levelmode/GamePlayHud.h"
#include "game/levelmode/LEvelFail.h"
#include "game/levelmode/LevelHandler.h"
#include "game/scripting/CustomEvents.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

class ClassicSceneTest : public ContentFixture {
 protected:
  // Both prefs have to be written before the load, since the scene picks its level from them.
  // Modes count from 1 but levels from 0: LoadLevel(1, 0) gives "Mode 1 - Level 1".
  void LoadLevel(int mode, int level) {
    Prefs::SetInt("Mode", mode);
    Prefs::SetInt("selectedLevel", level);
    Load("GamePlay 3-New");
  }
  // A missing object counts as not shown, just like one that is inactive or has an inactive
  // parent. A false result therefore doesn't prove that the object exists.
  bool Shown(const char* name) {
    SceneObject* o = w->Find(name);
    return o && o->activeInHierarchy();
  }
  // Puts the car at `z` on the centre line, rolling on with nobody at the wheel.
  void PlaceCar(float z) {
    SceneObject& car = Object("Vehicle");
    car.GetComponent<ClassicVehicle>()->SetEnabled(false);
    car.transform().SetPosition({0, 0.55f, z});
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  }
};

TEST_F(ClassicSceneTest, EveryShippedLevelBuildsWithItsFinishHazardsAndHud) {
  for (int mode : {1, 2}) {
    for (int level = 0; level < 5; ++level) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
      LoadLevel(mode, level);
      ASSERT_NE(w->Find("Environment"), nullptr);
      auto* handler = Object("Level").GetComponent<LevelHandler>();
      ASSERT_NE(handler, nullptr);
      EXPECT_EQ(handler->gamePlayHUD.Get(), &Object("GamePlayHUD"));
      auto* finish = Object("FinishVolume").GetComponent<CustomEvents>();
      ASSERT_NE(finish, nullptr);
      EXPECT_EQ(finish->TriggerTagToDetect, "PlayerC");
      EXPECT_GE(finish->OnTriggerEnterEvent.ListenerCount(), 1u);  // the last level also starts its ending
      int hazards = 0;
      for (LEvelFail* hazard : w->FindObjectsOfType<LEvelFail>()) {
        // Every hazard has to refer to the HUD of this very scene, which is loaded anew for each
        // of the ten levels.
        EXPECT_EQ(hazard->GP.Get(), Object("GamePlayHUD").GetComponent<GamePlayHud>());
        ++hazards;
      }
      EXPECT_GE(hazards, 2);
      EXPECT_GE(w->FindGameObjectsWithTag("Target").size(), 1u);
      // Only the very first level has the tutorials. Comparing with this flag also makes the other
      // nine fail if either object turns up there.
      const bool tutorials = mode == 1 && level == 0;
      EXPECT_EQ(w->FindObjectOfType<Fight_Tutorial>() != nullptr, tutorials);
      EXPECT_EQ(w->FindObjectOfType<Tutorial_Show_Enabler>() != nullptr, tutorials);
      EXPECT_EQ(ui::ReadText(w.world(), "LevelText"),
                "Mode " + std::to_string(mode) + " - Level " + std::to_string(level + 1));
    }
  }
}

TEST_F(ClassicSceneTest, TheTransformButtonTurnsTheCarIntoTheRobotAndBack) {
  LoadLevel(1, 1);
  SceneObject& rig = Object("PlayerRig");
  auto& vehicle = *Object("Vehicle").GetComponent<ClassicVehicle>();
  EXPECT_EQ(rig.tag(), "PlayerCar");
  ASSERT_TRUE(ui::Click(w.world(), "TransformBtn"));
  EXPECT_TRUE(vehicle.isRobot);
  EXPECT_EQ(rig.tag(), "Player");
  Animation& animation = *vehicle.transformAnimation;
  // Kept across both clicks: the direction of play is read from the sign of this one state's
  // speed, negative towards the robot and positive back to the car.
  AnimationState* state = animation.State(vehicle.transformClip);
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(animation.IsPlaying(vehicle.transformClip));
  EXPECT_LT(state->speed, 0.0f);  // the clip folds the robot into the car: backwards it makes the robot
  // The swap of models can be checked only where the vehicle has a separate robot model.
  if (vehicle.robotModel) {
    EXPECT_TRUE(vehicle.robotModel->activeSelf());
    EXPECT_FALSE(vehicle.carModel->activeSelf());
  }
  w.RunFor(0.5);
  ASSERT_TRUE(ui::Click(w.world(), "TransformBtn"));
  EXPECT_FALSE(vehicle.isRobot);
  EXPECT_EQ(rig.tag(), "PlayerCar");
  EXPECT_GT(state->speed, 0.0f);
}

TEST_F(ClassicSceneTest, TheFinishCompletesTheLevel) {
  LoadLevel(1, 0);
  // At a speed of 5 the car covers at most about 7.5 units in 1.5 s, from 57 to 64.5, so it has to
  // meet the finish on that stretch.
  PlaceCar(57);
  w.RunFor(1.5);
  EXPECT_TRUE(Shown("LevelCompletePanel"));
  EXPECT_EQ(Prefs::GetInt("Coins"), 200);
  EXPECT_EQ(Prefs::GetInt("clearLevelsMode01"), 1);
  EXPECT_EQ(ui::ReadText(w.world(), "CoinsText"), "Coins: 200");
  EXPECT_EQ(ui::ReadText(w.world(), "ClearedText"), "Levels cleared: 1");
  // Back out and in again: the finish has gone, nothing more is paid.
  PlaceCar(55);
  w.RunFor(1.5);
  EXPECT_EQ(Prefs::GetInt("Coins"), 200);
}

TEST_F(ClassicSceneTest, RocketsClearTheCrates) {
  LoadLevel(1, 3);
  ASSERT_TRUE(ui::Click(w.world(), "RocketBtn"));
  // The checks follow one shot: at 0.6 s the rocket is in the air, at 1.8 s the crate is gone and
  // the sparks are there, and at 4.3 s sparks and rocket have both been removed.
  w.RunFor(0.6);
  EXPECT_NE(w->Find("Rocket"), nullptr);
  EXPECT_NE(w->Find("Shell"), nullptr);
  w.RunFor(1.2);
  EXPECT_FALSE(Shown("Crate1"));
  EXPECT_NE(w->Find("HitSparks"), nullptr);
  w.RunFor(2.5);
  EXPECT_EQ(w->Find("HitSparks"), nullptr);
  EXPECT_EQ(w->Find("Rocket"), nullptr);
}

TEST_F(ClassicSceneTest, APauseFromTheMenuPausesEverySoundAndTheResumeResumesThem) {
  // Chosen before the first scene loads, so the sounds of the whole run go through the silent
  // backend.
  w->GetSystem<AudioSystem>().UseSilentBackend();
  Load("Loading");
  w.RunFor(3);
  ASSERT_TRUE(ui::Click(w.world(), "PlayBtn"));
  ASSERT_TRUE(ui::Click(w.world(), "Mode1Btn"));
  w.RunFor(4);
  ASSERT_EQ(w->scenes().activeScene().name(), "GamePlay 3-New");
  ASSERT_TRUE(Shown("Level"));
  // Taken before the pause, as the same sources are checked again while paused and after the
  // resume. It also tells sounds started later from those that were already playing.
  std::vector<AudioSource*> playing;
  for (AudioSource* s : w->FindObjectsOfType<AudioSource>()) {
    if (s->isPlaying()) playing.push_back(s);
  }
  ASSERT_FALSE(playing.empty());
  AudioSource* music = Object("LevelMusic").GetComponent<AudioSource>();
  EXPECT_NE(std::find(playing.begin(), playing.end(), music), playing.end());

  ASSERT_TRUE(ui::Click(w.world(), "PauseBtn"));
  EXPECT_TRUE(Shown("PausePanel"));
  // Game time crawls rather than stops: a full second adds only 0.0001 s.
  EXPECT_FLOAT_EQ(w->time().timeScale(), 0.0001f);
  for (AudioSource* s : playing) EXPECT_TRUE(s->isPaused()) << s->gameObject().name();
  // The pause button's own click plays through the pause.
  int clicking = 0;
  for (AudioSource* s : w->FindObjectsOfType<AudioSource>()) {
    // Adds 1 for each source that is playing now but was not in the list before the pause.
    clicking += s->isPlaying() && std::find(playing.begin(), playing.end(), s) == playing.end();
  }
  EXPECT_EQ(clicking, 1);

  ASSERT_TRUE(ui::Click(w.world(), "ResumeBtn"));
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_FLOAT_EQ(w->time().timeScale(), 1.0f);
  for (AudioSource* s : playing) EXPECT_TRUE(s->isPlaying()) << s->gameObject().name();
}

TEST_F(ClassicSceneTest, AModeBeyondTheShippedOnesSaysSoAndGoesBackToTheMenu) {
  LoadLevel(3, 0);
  EXPECT_EQ(w->Find("Level"), nullptr);
  EXPECT_EQ(w->Find("Environment"), nullptr);
  EXPECT_TRUE(Shown("LevelErrorPanel"));
  // The level's name is built from the prefs, with the level counted from 1 in two digits: mode 3,
  // level 0 becomes Mode3/Level01.
  EXPECT_NE(ui::ReadText(w.world(), "LevelErrorText").find("Mode3/Level01"), std::string::npos);
  EXPECT_TRUE(w.log().Contains("Mode3/Level01"));
  // The way back is delayed: the panel is still up just after the load, and the menu has to be the
  // active scene within these 6 s.
  w.RunFor(6);
  EXPECT_EQ(w->scenes().activeScene().name(), "MainMenu");
}

}  // namespace
