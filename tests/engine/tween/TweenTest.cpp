/*
 * Checks the easing curves as plain functions, then runs tweens on scene objects in a test world
 * stepped at a fixed frame length. Creating a tween only registers it; the frames move the value,
 * and completion is reported from there or from a completing Kill. A tween belongs to a target and
 * a channel such as position or scale, and a new one on the same channel takes over from the old.
 * Most tests use linear easing, so expected values follow directly from the elapsed time. The hash
 * helpers and the TweenAnimation component are tested in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Hash.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using namespace engine::tween;
using sneak::test::TestWorld;

constexpr float kFrame = 0.1f;  // tidy numbers: ten frames a second

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Treats InOutBounce as the last enumerator and the values as running from 0 without gaps. A
  // curve added after it would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    // Compared exactly, not within a tolerance, so a finished tween lands on its target and not
    // next to it.
    EXPECT_EQ(Evaluate(e, 0), 0);
    EXPECT_EQ(Evaluate(e, 1), 1);
    EXPECT_EQ(Evaluate(e, -3), 0);  // out of range is clamped
    EXPECT_EQ(Evaluate(e, 7), 1);
    Ease parsed;
    ASSERT_TRUE(ParseEase(EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
}

TEST(EaseTest, CurvesHaveTheirShape) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // Worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
  // 0.125, and OutBounce touches 1 for the first time at 1 / 2.75.
  const Case cases[] = {{Ease::Linear, 0.3f, 0.3f},
                        {Ease::InQuad, 0.5f, 0.25f},
                        {Ease::OutQuad, 0.5f, 0.75f},
                        {Ease::InOutQuad, 0.25f, 0.125f},
                        {Ease::InOutCubic, 0.5f, 0.5f},
                        {Ease::OutBounce, 1 / 2.75f, 1},
                        {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)}};
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5) << EaseName(c.ease);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);   // pulls back first
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
  Ease e;
  // The parser takes names with the "ease" prefix and in lower case, besides the form EaseName
  // returns.
  EXPECT_TRUE(ParseEase("easeInOutQuad", e));
  EXPECT_EQ(e, Ease::InOutQuad);
  EXPECT_TRUE(ParseEase("linear", e));
  EXPECT_FALSE(ParseEase("wobbly", e));
}

class TweenTest : public ::testing::Test {
 protected:
  void Run(float seconds) { w.RunFor(seconds, kFrame); }
  TestWorld w;
  // Must stay below w: members are initialised in order, and this one creates its object in that
  // world.
  SceneObject& door = w->CreateObject("Door");
};

TEST_F(TweenTest, MoveReachesItsTargetAndCompletesOnce) {
  int done = 0;
  MoveTo(door, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Run(0.5f);
  ExpectNear(door.transform().position(), {5, 0, 0});
  Run(0.6f);
  ExpectNear(door.transform().position(), {10, 0, 0});
  // The tween is already over. This extra second would expose a completion that fires again.
  Run(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(TweenSystem::Of(w.world()).IsTweening(door));
}

TEST_F(TweenTest, NewMoveHalfWayReplacesTheOldOneFromWhereTheObjectIs) {
  int firstDone = 0, secondDone = 0;
  Tween first = MoveTo(door, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; });
  Run(0.5f);
  ASSERT_NEAR(door.transform().position().x, 5, 1e-3);
  MoveTo(door, {0, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
  w.Step(kFrame);
  EXPECT_FALSE(first.IsActive());
  ExpectNear(door.transform().position(), {4.5f, 0, 0});  // one tenth of the way back from 5
  // Long enough for the first tween to have ended as well, so firstDone staying 0 shows that a
  // replaced tween never reports completion.
  Run(1);
  ExpectNear(door.transform().position(), {0, 0, 0});
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, ChannelsAreIndependent) {
  // Three tweens on one object at once: replacement applies within a channel, so none of these may
  // cancel another.
  MoveTo(door, {10, 0, 0}, 1).SetEase(Ease::Linear);
  ScaleTo(door, {2, 2, 2}, 1).SetEase(Ease::Linear);
  RotateTo(door, Vec3(0, 90, 0), 1).SetEase(Ease::Linear);
  Run(1.05f);
  ExpectNear(door.transform().position(), {10, 0, 0});
  ExpectNear(door.transform().localScale(), {2, 2, 2});
  EXPECT_NEAR(math::Angle(door.transform().rotation(), math::FromEuler({0, 90, 0})), 0, 0.01f);
}

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroRealTimeRunsOn) {
  SceneObject& spinner = w->CreateObject("Spinner");
  int spun = 0;
  MoveTo(door, {10, 0, 0}, 1).SetEase(Ease::Linear);
  RotateBy(spinner, {0, 0, 360}, 2).SetEase(Ease::Linear).SetRealTime().OnComplete([&] { ++spun; });
  w->time().SetTimeScale(0);
  Run(1);
  // An exact comparison: at time scale 0 the door must not have moved at all, while the real-time
  // spinner has done half of its 2 s.
  EXPECT_EQ(door.transform().position(), Vec3(0, 0, 0));
  // Half a full turn about z: upside down, not the shortest way back to where it started.
  EXPECT_NEAR(math::Angle(spinner.transform().rotation(), math::FromEuler({0, 0, 180})), 0, 0.05f);
  Run(1.05f);
  EXPECT_EQ(spun, 1);
  EXPECT_NEAR(math::Angle(spinner.transform().rotation(), math::Identity()), 0, 0.05f);
  w->time().SetTimeScale(1);
  Run(1.05f);
  ExpectNear(door.transform().position(), {10, 0, 0});
}

TEST_F(TweenTest, EulerTargetsTakeTheShortWay) {
  door.transform().SetEulerAngles({0, 350, 0});
  // From 350 to 10 degrees is 20 degrees through 0, or 340 the other way. Half way along the short
  // path is 0, the identity.
  RotateTo(door, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(math::Angle(door.transform().rotation(), math::Identity()), 0, 0.05f);  // through 0, not 180
}

TEST_F(TweenTest, TweenEndsSilentlyWithItsTarget) {
  int done = 0;
  float last = -1;
  SceneObject& label = w->CreateObject("Label");
  MoveTo(door, {10, 0, 0}, 1).OnComplete([&] { ++done; });
  // A value tween has no object of its own, so SetLink ties its life to the label.
  ValueTo(w.world(), 0, 1, 1, [&](float v) { last = v; }).SetLink(label).OnComplete([&] { ++done; });
  Run(0.3f);
  w->Destroy(&door);
  w->Destroy(&label);
  // Taken after both objects are destroyed, so any later call of the setter would change last and
  // be noticed.
  const float before = last;
  Run(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(last, before);
  EXPECT_EQ(TweenSystem::Of(w.world()).activeCount(), 0u);
}

TEST_F(TweenTest, KillByHandleIdOrTarget) {
  int done = 0;
  SceneObject& other = w->CreateObject("Other");
  Tween a = MoveTo(door, {10, 0, 0}, 1).OnComplete([&] { ++done; });
  ScaleTo(door, {3, 3, 3}, 1).SetId("pulse");
  MoveTo(other, {0, 5, 0}, 1).SetId("pulse").OnComplete([&] { ++done; });
  Run(0.2f);
  a.Kill();
  EXPECT_FALSE(a.IsActive());
  a.Kill();  // a stale handle is harmless
  // The id is shared by tweens on two different objects. Both are still running, as a.Kill() ended
  // only the door's move, hence 2.
  EXPECT_EQ(KillById(w.world(), "pulse"), 2);
  Run(2);
  EXPECT_EQ(done, 0);

  MoveTo(other, {1, 2, 3}, 5).OnComplete([&] { ++done; });
  EXPECT_EQ(Kill(other, /*complete=*/true), 1);  // jumps to the end and reports it
  EXPECT_EQ(done, 1);
  EXPECT_EQ(other.transform().position(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, DelayAndPingPongLoops) {
  ValueTo(w.world(), 0, 10, 1, [](float) {});  // unrelated, to show loops are per tween
  float v = -1;
  int done = 0;
  ValueTo(w.world(), 0, 10, 1, [&](float x) { v = x; })
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  // Frames are 0.1 s and the delay 0.5 s. After 4 frames it still waits, after 9 it is 0.4 s in
  // and reads 4, after 17 it is 1.2 s in and reads 10 - 2 = 8, and after 26 both 1 s loops are
  // over.
  w.StepFrames(4, kFrame);
  EXPECT_EQ(v, -1);  // still waiting
  w.StepFrames(5, kFrame);
  EXPECT_NEAR(v, 4, 1e-3);
  w.StepFrames(8, kFrame);  // 1.2 s in: on its way back
  EXPECT_NEAR(v, 8, 1e-3);
  EXPECT_EQ(done, 0);
  w.StepFrames(9, kFrame);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(v, 0);  // an even number of ping-pongs ends where it began
}

TEST_F(TweenTest, HashMoveFromAnimatesOnlyTheNamedAxis) {
  door.transform().SetPosition({100, 200, 0});
  // The given x is the start and the current position the goal, so x runs from 1280 back to 100.
  // The y left out here is not animated, which lets the change to 250 below survive.
  hash::MoveFrom(door, {.x = 1280.0f, .time = 2});
  EXPECT_EQ(door.transform().position(), Vec3(1280, 200, 0));  // placed at the start at once
  w.Step(kFrame);
  door.transform().SetPosition({door.transform().position().x, 250, 0});  // something else moves y meanwhile
  Run(2);
  EXPECT_EQ(door.transform().position(), Vec3(100, 250, 0));
}

TEST_F(TweenTest, HashMoveToWithCompletionAndRetargetByMoveFrom) {
  int hidden = 0;
  hash::MoveTo(door, {.y = -1440.0f, .time = 1.25f, .oncomplete = [&] { ++hidden; }});
  Run(0.5f);
  EXPECT_LT(door.transform().position().y, 0);
  // Shown again during the slide-out: the slide-in replaces it and the panel is not hidden.
  door.transform().SetPosition({0, 0, 0});
  hash::MoveFrom(door, {.x = 0.0f, .y = 720.0f, .time = 2});
  // Outlasts both the 0.75 s the slide-out had left and the 2 s slide-in, so a surviving
  // completion would have been counted.
  Run(3);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(door.transform().position(), Vec3(0, 0, 0));

  hash::MoveTo(door,
               {.position = Vec3(1, 2, 3), .time = 0.5f, .delay = 0.5f, .easetype = Ease::Linear, .oncomplete = [&] {
                  ++hidden;
                }});
  // Just inside the 0.5 s delay, so nothing has moved. The next 0.6 s makes 1.05 s, past delay and
  // duration together.
  Run(0.45f);
  EXPECT_EQ(door.transform().position(), Vec3(0, 0, 0));
  Run(0.6f);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(door.transform().position(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, TweenAnimationWaitsForPlayAndPlaysOnce) {
  door.transform().SetLocalScale({1, 1, 1});
  auto& pulse = door.AddComponent<TweenAnimation>();
  pulse.animationType = AnimationType::Scale;
  pulse.endValueV3 = {2, 2, 2};
  pulse.duration = 1;
  pulse.easeType = Ease::Linear;
  pulse.autoPlay = false;
  int done = 0;
  pulse.onComplete.AddListener([&] { ++done; });
  Run(1);
  EXPECT_EQ(door.transform().localScale(), Vec3(1, 1, 1));
  for (int i = 0; i < 5; ++i) {  // asked every frame, as the level timer does: it does not restart
    pulse.DOPlay();
    w.Step(kFrame);
  }
  // Five frames are half of the 1 s duration, so the scale is half way from 1 to 2. A restart at
  // each DOPlay would have kept it near 1.
  ExpectNear(door.transform().localScale(), {1.5f, 1.5f, 1.5f});
  Run(1);
  EXPECT_EQ(done, 1);
  // Playing a finished animation does nothing, and done stays 1. DORestart below is what runs it
  // again from its starting scale.
  pulse.DOPlay();
  Run(1);
  EXPECT_EQ(done, 1);
  pulse.DORestart();
  Run(0.5f);
  ExpectNear(door.transform().localScale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(TweenTest, FadeAndColourOfUiGroups) {
  auto& group = door.AddComponent<ui::CanvasGroup>();
  FadeTo(group, 0, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3);
  Run(0.6f);
  EXPECT_EQ(group.alpha, 0);
}

}  // namespace

namespace {
TEST(TweenSystemTest, MadeWithTheUiEventSystem) {
  sneak::test::TestWorld w;
  // No tween is created here, so the tween system found below can only have come with the event
  // system.
  engine::ui::EventSystem::Of(w.world());
  EXPECT_NE(w->FindSystem<engine::tween::TweenSystem>(), nullptr);
}
}  // namespace
