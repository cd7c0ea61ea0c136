/*
 * Steps small scene components through fixed frame times and checks what they leave behind: a
 * camera shake, a fade from black, a frame-rate label, a spin, a 2D respawn zone and a log of
 * skinned meshes. Each test builds its own TestWorld, adds the component, sets its public fields
 * and then steps frames, so frame count and frame length decide the expected numbers. The shake
 * tests share a fixture that hangs the shaken object under a moved parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scripting/BrightUp.h"
#include "game/scripting/FPSCS.h"
#include "game/scripting/Respawn.h"
#include "game/scripting/RotateObj.h"
#include "game/scripting/ShakeCamera.h"
#include "game/scripting/Test.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

constexpr float kDt = 1.0f / 60.0f;

// The lens sits under a rig away from the origin and starts at local position zero, so the length
// of its local position is the shake's offset itself. The single step at the end of SetUp gives
// the new component its first frame before a test calls DoShake.
struct ShakeFixture : ::testing::Test {
  TestWorld w;
  SceneObject* lens = nullptr;
  ShakeCamera* shake = nullptr;
  void SetUp() override {
    SceneObject& rig = w->CreateObject("Main Camera");
    rig.transform().SetPosition({3, 1.5f, -2});
    lens = &w->CreateObject("Lens");
    lens->transform().SetParent(&rig.transform(), false);
    shake = &lens->AddComponent<ShakeCamera>();
    shake->shakePosition = true;
    shake->shakeRotation = true;
    w.Step(kDt);
  }
  // Frames until the shake is over.
  int FramesShaking() {
    // The cap of 1000 ends the loop if the flag never clears; the caller's check on the count then
    // fails instead of the test hanging.
    int frames = 0;
    while (shake->isShakeRunning && frames < 1000) {
      w.Step(kDt);
      ++frames;
    }
    return frames;
  }
};

// The limits fit a strength that starts at 0.5 and loses 0.02 a frame: 0.5 / 0.02 gives 25 frames,
// and the 25th pose has 0.5 - 24 * 0.02 = 0.02 left. DoShake itself already moves the lens, as the
// first pose is read before any step.
TEST_F(ShakeFixture, ShakesAroundTheStartPoseFor25FramesAndKeepsTheLastPose) {
  shake->DoShake();
  EXPECT_TRUE(shake->isShakeRunning);
  const Vec3 first = lens->transform().localPosition();
  EXPECT_GT(glm::length(first), 0.0f);
  EXPECT_LE(glm::length(first), 0.5f + 1e-4f);
  EXPECT_EQ(FramesShaking(), 25);
  const Vec3 last = lens->transform().localPosition();
  EXPECT_LE(glm::length(last), 0.02f + 1e-4f);  // the last step's noise, not moved back
  w.StepFrames(5, kDt);
  EXPECT_EQ(lens->transform().localPosition(), last);
}

TEST_F(ShakeFixture, ASecondCallWhileShakingRecapturesThePoseButStartsNoSecondShake) {
  shake->DoShake();
  w.StepFrames(5, kDt);
  const Vec3 shaken = lens->transform().localPosition();
  // 5 of the 25 frames are used by now, so 20 remain; a restart would give 25 again.
  shake->DoShake();
  EXPECT_EQ(shake->originPosition, shaken);  // the shaken pose is the new start pose
  EXPECT_EQ(FramesShaking(), 20);            // the first shake runs out; none follows
  w.StepFrames(3, kDt);
  EXPECT_FALSE(shake->isShakeRunning);
  // Later steps of the first shake centre on the re-captured pose.
  EXPECT_LE(glm::distance(lens->transform().localPosition(), shaken), 0.02f + 1e-4f);
}

TEST_F(ShakeFixture, NoIntensityNoShake) {
  shake->shakeIntensity = 0;
  shake->DoShake();
  EXPECT_FALSE(shake->isShakeRunning);
  w.StepFrames(3, kDt);
  EXPECT_EQ(lens->transform().localPosition(), Vec3(0));
  EXPECT_EQ(lens->transform().localRotation(), Quat(1, 0, 0, 0));
}

// Frame n draws alpha (255 - 2.5 * (n - 1)) / 255: frame 1 is full black, frame 51 has 130 / 255,
// frame 102 has 2.5 / 255. The fade counts frames, not seconds, which the 0.5 s frames show by
// landing on the same line.
TEST(BrightUp, FadesFromBlackIn102FramesThenGoesOrSwitchesItsImageOff) {
  for (bool destroy : {true, false}) {
    TestWorld w;
    SceneObject& cover = w->CreateObject("BrightUp");
    auto& image = cover.AddComponent<ui::Image>();
    image.SetEnabled(false);
    auto& fade = cover.AddComponent<BrightUp>();
    fade.isDestroyed = destroy;
    EXPECT_TRUE(image.enabled());
    w.Step(kDt);
    EXPECT_EQ(image.color, (Color{0, 0, 0, 1}));
    w.StepFrames(50, 0.5f);  // a long frame fades no faster
    EXPECT_NEAR(image.color.a, (255 - 2.5f * 50) / 255, 1e-4);
    w.StepFrames(51, kDt);  // frame 102 draws the last sliver
    EXPECT_NEAR(image.color.a, 2.5f / 255, 1e-4);
    EXPECT_TRUE(image.enabled());
    w.Step(kDt);
    w.Step(kDt);
    if (destroy) {
      EXPECT_EQ(w->Find("BrightUp"), nullptr);
    } else {
      ASSERT_NE(w->Find("BrightUp"), nullptr);
      EXPECT_FALSE(image.enabled());
    }
  }
}

// 40 frames at 1/60 s are about 0.67 s, past the half second at which a rate would first be
// written; frames still reads 0 by then.
TEST(FPSCS, WithoutATextItSaysSoAndSwitchesOff) {
  TestWorld w;
  SceneObject& o = w->CreateObject("FPS");
  auto& fps = o.AddComponent<FPSCS>();
  EXPECT_EQ(w->time().targetFrameRate(), 300);
  w.StepFrames(40, kDt);
  EXPECT_TRUE(w.log().Contains("FramesPerSecond needs a GUIText component!"));
  EXPECT_FALSE(fps.enabled());
  EXPECT_EQ(fps.frames, 0);
}

TEST(FPSCS, WritesTheAverageRateEveryHalfSecondAndLeavesPausedFramesOut) {
  TestWorld w;
  SceneObject& o = w->CreateObject("FPS");
  auto& text = o.AddComponent<ui::Text>();
  auto& fps = o.AddComponent<FPSCS>();
  fps.FPSText = &text;
  w.Step(0.02f);  // starts
  w.StepFrames(30, 0.02f);
  EXPECT_EQ(text.text(), ":FPS = 50.00");
  w->time().SetTimeScale(0);  // paused: no time passes, no rate to measure, no division by zero
  w.StepFrames(10, 0.02f);
  EXPECT_EQ(text.text(), ":FPS = 50.00");
  w->time().SetTimeScale(1);
  // A whole second leaves room for the interval already begun and for a full half second of 0.025
  // s frames after it, so the last rate written is 1 / 0.025 = 40.
  w.StepFrames(40, 0.025f);
  EXPECT_EQ(text.text(), ":FPS = 40.00");
}

TEST(RotateObj, TurnsAboutItsOwnAxisBySpeedTimesFrameTime) {
  TestWorld w;
  SceneObject& coin = w->CreateObject("Coin");
  coin.transform().SetEulerAngles({0, 0, 90});  // lying on its side: its own Y is the world's -X
  auto& spin = coin.AddComponent<RotateObj>();
  spin.rotateDirection = RotateObj::RotateDirection::RotateY;
  spin.Speed = 90;
  w.StepFrames(60, kDt);  // one second: a quarter turn about its own Y
  const Vec3 forward = coin.transform().forward();
  // A quarter turn about the world's X axis takes forward from Z onto Y; the sign is left open.
  // The up check shows that the axis itself held still, which a turn about the world's Y would not
  // do.
  EXPECT_NEAR(std::abs(forward.y), 1.0f, 1e-3f) << forward.x << " " << forward.y << " " << forward.z;
  EXPECT_NEAR(glm::length(coin.transform().up() - Vec3(-1, 0, 0)), 0.0f, 1e-3f);
}

// The zone reaches from x -5 to 5 and y -0.5 to 0.5. At y 6 the car is clear of it; at y 0.5 its
// circle of radius 0.4 covers 0.1 to 0.9 and overlaps.
TEST(Respawn, WhateverEntersThe2DTriggerGoesBackToTheNode) {
  TestWorld w;
  SceneObject& node = w->CreateObject("RespawnNode");
  node.transform().SetPosition({-4, 2, 0});
  SceneObject& pit = w->CreateObject("Pit");
  auto& zone = pit.AddComponent<BoxCollider2D>();
  zone.size = {10, 1};
  zone.isTrigger = true;
  pit.AddComponent<Respawn>().RespawnNode = &node;
  SceneObject& car = w->CreateObject("Car");
  car.transform().SetPosition({3, 6, 0});
  car.AddComponent<CircleCollider2D>().radius = 0.4f;
  w.Step(kDt);
  EXPECT_EQ(car.transform().position(), Vec3(3, 6, 0));
  car.transform().SetPosition({3, 0.5f, 0});
  w.Step(kDt);
  EXPECT_EQ(car.transform().position(), Vec3(-4, 2, 0));
}

TEST(TestComponent, LogsEverySkinnedMeshBelowItWithItsBlendShapes) {
  TestWorld w;
  auto model = std::make_shared<Model>();
  auto face = std::make_shared<ModelMesh>();
  face->name = "Face";
  face->blendShapes = {{"Smile", {}, {}}, {"Blink", {}, {}}};
  auto cap = std::make_shared<ModelMesh>();
  cap->name = "Cap";
  model->meshes = {face, cap};
  SceneObject& figure = w->CreateObject("Boy");
  SceneObject& head = w->CreateObject("Head");
  head.transform().SetParent(&figure.transform(), false);
  auto& headRenderer = head.AddComponent<SkinnedMeshRenderer>();
  headRenderer.model = model;
  headRenderer.mesh = "Face";
  SceneObject& hat = w->CreateObject("Hat");
  hat.transform().SetParent(&figure.transform(), false);
  auto& hatRenderer = hat.AddComponent<SkinnedMeshRenderer>();
  hatRenderer.model = model;
  hatRenderer.mesh = "Cap";
  w->CreateObject("Shoe").transform().SetParent(&figure.transform(), false);  // no renderer: not listed
  figure.AddComponent<::Test>();  // the game's Test, not the test framework's
  w.Step(kDt);
  EXPECT_TRUE(w.log().Contains("hello"));
  EXPECT_TRUE(w.log().Contains("Head\n    Smile\n    Blink\nHat\n"));
}

}  // namespace
