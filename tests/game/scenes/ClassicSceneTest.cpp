#include "HouseFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiDriver.h"
#include "game/levelmode/ClassicVehicle.h"
#include "game/levelmode/GamePlayHud.h"
#include "game/levelmode/LauncherMechanics_Handler.h"
#include "game/levelmode/LevelHandler.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

class ClassicSceneTest : public ContentFixture {
 protected:
  void LoadLevel(int mode, int level) {
    Prefs::SetInt("Mode", mode);
    Prefs::SetInt("selectedLevel", level);
    Load("GamePlay 3-New");
  }
  bool Shown(const char* name) {
    SceneObject* o = w->Find(name);
    return o && o->activeInHierarchy();
  }
  // Drives the car straight up the road to `z` by setting its body going (the stick is the playthroughs').
  void PlaceCar(float z) {
    SceneObject& car = Object("Vehicle");
    car.GetComponent<ClassicVehicle>()->SetEnabled(false);
    car.transform().SetPosition({0, 0.55f, z});
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  }
};

TEST_F(ClassicSceneTest, RocketsClearTheCrates) {
  LoadLevel(1, 3);
  auto* launcher = Object("Launcher").GetComponent<LauncherMechanics_Handler>();
  ASSERT_NE(launcher, nullptr);
  std::printf("spawn %d rocket %s\n", static_cast<bool>(launcher->rocketSpawn_Point), launcher->rocket.c_str());
  launcher->rocketLauncher_Clicked();
  w.RunFor(0.55);
  std::printf("before: %d\n", w->Find("Rocket") != nullptr);
  w.Step();
  std::printf("after: %d %d %d\n", w->Find("Rocket") != nullptr, w->Find("HitSparks") != nullptr, w->Find("Shell") != nullptr);
  for (const auto& l : w.log().lines()) std::printf("LOG %s\n", l.c_str());
  w.RunFor(0.1);
  SceneObject* rocket = w->Find("Rocket");
  ASSERT_NE(rocket, nullptr);
  std::printf("rocket at %f %f\n", rocket->transform().position().y, rocket->transform().position().z);
  w.RunFor(1.2);
  EXPECT_FALSE(Shown("Crate1"));
  EXPECT_NE(w->Find("HitSparks"), nullptr);
}

TEST_F(ClassicSceneTest, TheFinishCompletesTheLevel) {
  LoadLevel(1, 0);
  ASSERT_NE(w->Find("Level"), nullptr);
  auto* handler = Object("Level").GetComponent<LevelHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler->gamePlayHUD);
  std::printf("finish at %f\n", Object("FinishVolume").transform().position().z);
  PlaceCar(57);
  Object("Vehicle").GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  w.RunFor(1.5);
  std::printf("car at %f\n", Object("Vehicle").transform().position().z);
  EXPECT_TRUE(Shown("LevelCompletePanel"));
}

}  // namespace
