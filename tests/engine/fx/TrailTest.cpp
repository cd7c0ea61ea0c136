/*
 * Steps a world by hand to check which trail points survive: they depend on age against the
 * trail's time, and on whether the object moves and emits.
 */
#include <gtest/gtest.h>

#include "engine/fx/Trail.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

TEST(Trail, TimeIsTheLengthInSecondsAndCanChangeWhileItRuns) {
  TestWorld tw;
  SceneObject& rocket = tw->CreateObject("Rocket");
  auto& trail = rocket.AddComponent<Trail>();
  trail.time = 0.5f;
  EXPECT_FLOAT_EQ(trail.time, 0.5f);
  for (int i = 0; i < 60; ++i) {
    // 60 steps of 0.2 m end at z = 12, which is where the newest point, the last in the list, must
    // be.
    rocket.transform().Translate({0, 0, 0.2f}, Space::World);
    tw.Step(0.05f);
  }
  // Points younger than half a second: the last 10 frames.
  EXPECT_EQ(trail.positionCount(), 10);
  EXPECT_NEAR(trail.points().back().position.z, 12.0f, 1e-3);

  trail.time = 0.12f;
  rocket.transform().Translate({0, 0, 0.2f}, Space::World);
  tw.Step(0.05f);
  EXPECT_EQ(trail.positionCount(), 3);  // 0, 0.05 and 0.1 s old
  EXPECT_GT(trail.WidthAt(2), trail.WidthAt(0)) << "wide at the head, thin at the tail";

  trail.emitting = false;
  // 5 steps of 0.05 s are 0.25 s, longer than the 0.12 s lifetime, so the old points run out
  // although the object still moves.
  for (int i = 0; i < 5; ++i) {
    rocket.transform().Translate({0, 0, 0.2f}, Space::World);
    tw.Step(0.05f);
  }
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST(Trail, AStandingObjectDropsNoNewPoints) {
  TestWorld tw;
  auto& trail = tw->CreateObject("Still").AddComponent<Trail>();
  tw.StepFrames(30);
  EXPECT_EQ(trail.positionCount(), 1);
}

}  // namespace
