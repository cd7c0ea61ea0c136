#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/fx/Trail.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelmode/HitParticles_Enabler.h"
#include "game/levelmode/LauncherMechanics_Handler.h"
#include "game/levelmode/ShellRemover_Handler.h"
#include "game/levelmode/TrailEffectManager.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// A content folder of the test's own with one projectile template, turned to face east.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(w.dataDir()) / "content";
    std::filesystem::create_directories(dir_ / "resources" / "Test");
    std::ofstream(dir_ / "resources" / "Test" / "Rocket.json")
        << R"({"root": {"name": "Rocket", "transform": {"rotation": [0, 90, 0]}}})";
    content::SetContentDir(dir_);
  }
  void TearDown() override { content::SetContentDir(SNEAK_CONTENT_DIR); }

  int Rockets() {
    int n = 0;
    w->VisitObjects(false, [&](SceneObject& o) {
      n += o.name() == "Rocket";
      return false;
    });
    return n;
  }

  TestWorld w;
  std::filesystem::path dir_;
};

TEST_F(LauncherTest, EachPressFiresItsOwnRocketHalfASecondLater) {
  SceneObject& car = w->CreateObject("Car");
  car.transform().SetEulerAngles({0, -90, 0});  // the launcher faces west; rockets keep their own turn
  SceneObject& spawn = car.CreateChild("RocketSpawn");
  spawn.transform().SetPosition({3, 1, 7});
  auto& launcher = car.AddComponent<LauncherMechanics_Handler>();
  launcher.rocketSpawn_Point = &spawn;
  launcher.rocket = "Test/Rocket";
  w.Step();

  constexpr float kTick = 0.01f;  // fine frames, so the times below are those of the presses
  launcher.rocketLauncher_Clicked();
  w.RunFor(0.2 - kTick / 2, kTick);
  launcher.rocketLauncher_Clicked();
  w.RunFor(0.28, kTick);
  EXPECT_EQ(Rockets(), 0);  // 0.48 s after the first press
  w.RunFor(0.04, kTick);
  EXPECT_EQ(Rockets(), 1);
  w.RunFor(0.16, kTick);
  EXPECT_EQ(Rockets(), 1);  // 0.48 s after the second
  w.RunFor(0.04, kTick);
  EXPECT_EQ(Rockets(), 2);
  SceneObject* rocket = w->Find("Rocket");
  ASSERT_NE(rocket, nullptr);
  EXPECT_NEAR(glm::distance(rocket->transform().position(), Vec3(3, 1, 7)), 0, 1e-4);
  EXPECT_NEAR(rocket->transform().forward().x, 1, 1e-4);  // the template's east, not the launcher's west

  // A launcher destroyed before its wait ends fires nothing.
  launcher.rocketLauncher_Clicked();
  w->Destroy(&car);
  w.RunFor(1);
  EXPECT_EQ(Rockets(), 2);
}

TEST(TrailEffectTest, FromPointThreeItShrinksToPointOneThenCyclesAroundIt) {
  TestWorld w;
  SceneObject& o = w->CreateObject("Exhaust");
  auto& trail = o.AddComponent<Trail>();
  trail.time = 0.3f;
  auto& pulse = o.AddComponent<TrailEffectManager>();
  pulse.isMoveUp = false;
  std::vector<float> seen;
  w.Step();  // starts: the first step at once
  seen.push_back(trail.time);
  for (int i = 0; i < 12; ++i) {
    w.RunFor(0.1);
    seen.push_back(trail.time);
  }
  ASSERT_EQ(pulse.trailRender.Get(), &trail);
  // Down by 0.05 every 0.1 s while above 0.1...
  EXPECT_NEAR(seen[0], 0.25f, 1e-5);
  EXPECT_NEAR(seen[1], 0.20f, 1e-5);
  EXPECT_NEAR(seen[2], 0.15f, 1e-5);
  EXPECT_NEAR(seen[3], 0.10f, 1e-5);
  // ...then it turns and keeps within a step of 0.1 for good, never moving more than a step at a time.
  bool grew = false;
  for (size_t i = 4; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], 0.05f - 1e-5f);
    EXPECT_LE(seen[i], 0.15f + 1e-5f);
    EXPECT_LE(std::abs(seen[i] - seen[i - 1]), 0.05f + 1e-5f);
    grew = grew || seen[i] > seen[i - 1] + 0.01f;
  }
  EXPECT_TRUE(grew);

  // Paused, the steps are held.
  w->time().SetTimeScale(0.0001f);
  const float held = trail.time;
  w.RunFor(5);
  EXPECT_FLOAT_EQ(trail.time, held);
}

TEST(HitEffectsTest, SparksAndShellsAreHeldByAPausedGame) {
  TestWorld w;
  SceneObject& sparks = w->CreateObject("HitSparks");
  sparks.AddComponent<HitParticles_Enabler>();
  Ref<SceneObject> sparksRef(&sparks);
  SceneObject& shell = w->CreateObject("Shell");
  shell.SetActive(false);
  shell.transform().SetPosition({0, 5, 0});
  shell.AddComponent<BoxCollider>();
  auto& body = shell.AddComponent<Rigidbody>();
  body.useGravity = false;
  shell.AddComponent<ShellRemover_Handler>();
  Ref<SceneObject> shellRef(&shell);
  shell.SetActive(true);  // wakes: thrown along its forward (+Z)
  w.Step();
  w.Step();
  EXPECT_GT(body.velocity().z, 0.0f);
  EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4);

  w->time().SetTimeScale(0.0001f);
  w.RunFor(30);
  EXPECT_TRUE(sparksRef);
  EXPECT_TRUE(shellRef);
  w->time().SetTimeScale(1);
  w.RunFor(0.5);
  EXPECT_FALSE(shellRef);
  EXPECT_TRUE(sparksRef);
  w.RunFor(1.5);
  EXPECT_FALSE(sparksRef);
}

}  // namespace
