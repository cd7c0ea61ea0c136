// The menu's moving parts: the touring camera, the turntable drag, the spinning buttons, the robot's clip and
// the message that hides itself.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menus/ButtonAnimation.h"
#include "game/menus/HideAfterSeconds.h"
#include "game/menus/MainMenuAnimation.h"
#include "game/menus/MenuCameraFocus.h"
#include "game/menus/SmoothFollowMainMenu.h"
#include "game/menus/dragRotation.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// Puts each menu effect on objects in a simulated world, moves time on with Step or RunFor, and
// checks the pose, alpha or active flag that results. Components that react to being shown are
// added while their object is inactive, so that the test decides when they begin. HeadingOf turns
// a forward vector into a yaw, 0 along +z and 90 along +x. That yaw jumps at 180 degrees, so the
// tests compare headings through DeltaAngle.
float HeadingOf(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// The targets stand unrotated at x = 0, 10 and 20 on the ground, so the expected eye positions
// follow from distance and height alone.
struct CameraTest : ::testing::Test {
  void SetUp() override {
    follow = &w->CreateObject("Camera").AddComponent<SmoothFollowMainMenu>();
    for (int k = 0; k < 3; ++k) {
      SceneObject& t = w->CreateObject("Target" + std::to_string(k));
      t.transform().SetPosition({10.0f * k, 0, 0});
      follow->target.emplace_back(&t);
    }
    follow->distance = 4;
    follow->height = 1;
  }
  TestWorld w;
  SmoothFollowMainMenu* follow = nullptr;
};

TEST_F(CameraTest, TheCameraMovesOnToTheNextTargetEveryFiveSecondsAndWrapsRound) {
  w.Step();
  int seen[4] = {-1, -1, -1, -1};
  // The waiting loop stops within half a frame of the mark, so rounding in the summed frame times
  // cannot shift a reading by a whole frame. The marks 4, 5, 10 and 15 fill slots 0, 1, 2 and 3.
  for (int second : {4, 5, 10, 15}) {
    while (w->time().time() < second - 0.5 * TestWorld::kFrame) w.Step();
    seen[second == 4 ? 0 : second / 5] = follow->targetIndex;
    w.StepFrames(2);
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 2);
  EXPECT_EQ(seen[3], 0);
  // It stands behind the target it follows, at the target's height plus `height`, looking at it.
  w.RunFor(2);
  // About 17 s have passed, so the tour is back on target 0 and does not leave it before 20 s.
  const Vec3 target = follow->target[0]->transform().position();
  const Vec3 eye = follow->transform().position();
  EXPECT_NEAR(glm::length(Vec2(eye.x - target.x, eye.z - target.z)), 4, 1e-3f);
  EXPECT_NEAR(eye.y, 1, 0.05f);
}

TEST_F(CameraTest, A350DegreeDifferenceIsTakenAsTenDegreesTheShortWay) {
  EXPECT_FLOAT_EQ(SmoothFollowMainMenu::DeltaAngle(0, 350), -10);
  EXPECT_FLOAT_EQ(SmoothFollowMainMenu::DeltaAngle(350, 0), 10);
  // Exactly half a turn comes out as +180, not -180.
  EXPECT_FLOAT_EQ(SmoothFollowMainMenu::DeltaAngle(10, 190), 180);
  // The run below passes the five-second mark; with one target left the tour cannot bring in
  // another heading.
  follow->target.resize(1);
  follow->target[0]->transform().SetEulerAngles({0, 350, 0});
  w.Step();
  // One frame of 1/60 s with rotationDamping 3 turns 5 % of the way: -0.5 degrees, not +17.
  EXPECT_NEAR(SmoothFollowMainMenu::DeltaAngle(0, HeadingOf(follow->transform())), -0.5f, 0.05f);
  w.RunFor(5);
  EXPECT_NEAR(SmoothFollowMainMenu::DeltaAngle(350, HeadingOf(follow->transform())), 0, 0.1f);
}

TEST_F(CameraTest, SwitchTargetPutsTheExtraTargetFirst) {
  SceneObject& extra = w->CreateObject("Extra");
  follow->extraTarget = &extra;
  follow->switchTarget();
  // The count stays at three: the extra target does not lengthen the list.
  ASSERT_EQ(follow->target.size(), 3u);
  EXPECT_EQ(follow->target[0].Get(), &extra);
}

// A panel that needs the preview holds the camera on it while it shows, and lets it tour again afterwards.
TEST_F(CameraTest, APanelWithACameraFocusHoldsTheCameraOnItsFocusWhileItShows) {
  SceneObject& panel = w->CreateObject("Panel");
  panel.SetActive(false);
  auto& focus = panel.AddComponent<MenuCameraFocus>();
  focus.follow = follow;
  focus.focus = follow->target[2];
  w.Step();
  panel.SetActive(true);
  // Twelve seconds cover two tour changes, so a camera that was still touring would have moved on.
  w.RunFor(12);
  ASSERT_EQ(follow->target.size(), 1u);
  EXPECT_EQ(follow->target[0].Get(), focus.focus.Get());
  panel.SetActive(false);
  // No step comes before this check: hiding the panel must restore the list at once.
  EXPECT_EQ(follow->target.size(), 3u);
}

TEST(DragRotation, ThirtyPixelsRightInASixtiethOfASecondTurnsTheModelFiveDegreesLeft) {
  TestWorld w;
  SceneObject& model = w->CreateObject("Model");
  auto& drag = w->CreateObject("DragArea").AddComponent<dragRotation>();
  drag.player = &model;
  w.Step();
  ui::PointerEventData event;
  event.delta = {30, 0};
  // The turn is applied inside the call, scaled by the frame time; no step follows before the
  // check.
  drag.OnDrag(event);
  EXPECT_NEAR(SmoothFollowMainMenu::DeltaAngle(0, HeadingOf(model.transform())), -5, 1e-3f);

  // ChangePlayer takes the model set since.
  SceneObject& other = w->CreateObject("Other");
  drag.player = &other;
  drag.ChangePlayer();
  drag.OnDrag(event);
  EXPECT_NEAR(SmoothFollowMainMenu::DeltaAngle(0, HeadingOf(other.transform())), -5, 1e-3f);
}

TEST(ButtonSpin, AButtonSpinsOnceWhenShownEvenWhileTheGameIsPaused) {
  TestWorld w;
  SceneObject& button = w->CreateObject("Button");
  button.SetActive(false);
  button.AddComponent<ButtonAnimation>();
  // At this scale a second of frames is only 0.0001 s of game time, so a spin on the scaled clock
  // would scarcely move.
  w->time().SetTimeScale(0.0001f);
  button.SetActive(true);
  w.RunFor(1.0);
  EXPECT_GT(math::Angle(button.transform().rotation(), math::Identity()), 45) << "well on its way round";
  w.RunFor(1.1);
  // After 2.1 s the spin is over and must have landed on the starting rotation, without a leftover
  // angle.
  EXPECT_FLOAT_EQ(math::Angle(button.transform().rotation(), math::Identity()), 0);
  // Shown again, it spins again.
  button.SetActive(false);
  button.SetActive(true);
  w.RunFor(0.5);
  EXPECT_GT(math::Angle(button.transform().rotation(), math::Identity()), 45);
}

TEST(RobotClip, TheRobotDrivesInForThreeSecondsAndBackForThree) {
  TestWorld w;
  SceneObject& robot = w->CreateObject("Robot");
  auto& animation = robot.AddComponent<Animation>();
  auto clip = sneak::test::ClipFromJson(R"({"relative": true, "length": 3, "curves": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 3, "value": [0, 0, 3]}]}]})",
                                        "Menu/RobotIntocar");
  ASSERT_TRUE(clip);
  animation.AddClip(clip);
  // With automatic play off, only MainMenuAnimation can set the clip going.
  animation.playAutomatically = false;
  robot.AddComponent<MainMenuAnimation>();
  w.RunFor(1.5);
  EXPECT_NEAR(robot.transform().localPosition().z, 1.5f, 0.1f);
  w.RunFor(3.0);  // 1.5 s into the way back
  EXPECT_NEAR(robot.transform().localPosition().z, 1.5f, 0.1f);
  // 6.1 s in all: 3 in, 3 back and 0.1 into the next drive, so z is near 0.1.
  w.RunFor(1.6);  // back where it started, and off again
  EXPECT_LT(robot.transform().localPosition().z, 0.2f);
}

TEST(NotEnoughCoinsBar, TheMessageFadesAfterTwoSecondsAndShowsWholeNextTime) {
  TestWorld w;
  SceneObject& bar = w->CreateObject("Bar");
  bar.SetActive(false);
  auto& group = bar.AddComponent<ui::CanvasGroup>();
  bar.AddComponent<HideAfterSeconds>();
  bar.SetActive(true);
  w.RunFor(1.9);
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_EQ(group.alpha, 1);
  w.RunFor(0.25);
  EXPECT_LT(group.alpha, 1);
  // 2.35 s after showing, the fade is finished and the object has switched itself off.
  w.RunFor(0.2);
  EXPECT_FALSE(bar.activeSelf());
  bar.SetActive(true);
  // Showing the bar must restore full alpha immediately, or the next message would start out
  // faded.
  EXPECT_EQ(group.alpha, 1);
}

}  // namespace
