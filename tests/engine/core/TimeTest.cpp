/*
 * Covers the game clock, the fixed step, the seeded random source and events. The time tests feed
 * chosen frame lengths to a world and compare scaled with unscaled readings. The random tests rely
 * on equal seeds giving equal sequences and on known range ends. The event test records the order
 * of calls, including listeners added or removed between and during invokes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Event.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class FixedCounter : public Component {
  SNEAK_COMPONENT(FixedCounter)
 public:
  int fixedSteps = 0;
  float seenFixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    // Read inside the step to show which delta it sees: 0.02, although the frames in this test
    // last 0.01.
    seenFixedDelta = Time::Get().deltaTime();
  }
};

TEST(Time, ScaledAndUnscaledClocks) {
  TestWorld w;
  w->time().SetTimeScale(0.5f);
  w.StepFrames(60);
  EXPECT_NEAR(w->time().time(), 0.5, 1e-4);
  EXPECT_NEAR(w->time().unscaledTime(), 1.0, 1e-4);
  EXPECT_NEAR(w->time().realtimeSinceStartup(), 1.0, 1e-4);
  EXPECT_NEAR(w->time().deltaTime(), 0.5f / 60, 1e-6);
  EXPECT_EQ(w->time().frameCount(), 60u);
}

TEST(Time, FixedStepsFollowGameTime) {
  const struct {
    float scale;
    int expectedSteps;
  } cases[] = {{1.0f, 50}, {0.5f, 25}, {0.0f, 0}, {0.00001f, 0}};
  for (const auto& c : cases) {
    TestWorld w;
    auto& counter = w->CreateObject("F").AddComponent<FixedCounter>();
    w->time().SetTimeScale(c.scale);
    w.StepFrames(100, 0.01f);  // one second of frames, fixed step 0.02
    // One step of slack allows for rounding in the summed frame times.
    EXPECT_NEAR(counter.fixedSteps, c.expectedSteps, 1) << "scale " << c.scale;
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter.seenFixedDelta, 0.02f);
    }
  }
}

TEST(Time, AHitchIsCappedAndNegativeDeltasIgnored) {
  TestWorld w;
  w.Step(5.0f);
  EXPECT_NEAR(w->time().deltaTime(), w->time().maximumDeltaTime(), 1e-6);
  // Only the scaled delta is capped; the unscaled one reports the full five seconds.
  EXPECT_NEAR(w->time().unscaledDeltaTime(), 5.0f, 1e-6);
  w.Step(-1.0f);
  EXPECT_EQ(w->time().deltaTime(), 0.0f);
  w.Step(std::nanf(""));
  EXPECT_EQ(w->time().deltaTime(), 0.0f);
}

TEST(Random, RangesAndReplay) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());

  Random r(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 6);  // exclusive upper bound
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    sawMax |= v == 5;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(glm::length(r.insideUnitSphere()), 1.0f);
  }
  // Both ends, 3 and 5, must have come up among the draws.
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(r.Range(5, 5), 5);  // empty range
  EXPECT_EQ(r.Range(1.0f, 1.0f), 1.0f);
}

TEST(Event, OrderPersistentListenersAndSnapshots) {
  Event e;
  std::vector<int> calls;
  e.AddListener([&] { calls.push_back(2); });
  // Added second but called first: persistent listeners run before those added by code.
  e.AddPersistentListener([&] { calls.push_back(1); });
  e.AddListener([&] {
    calls.push_back(3);
    e.AddListener([&] { calls.push_back(4); });  // joins for the next invoke
  });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  e.RemoveAllListeners();  // code's listeners go; the scene's stay
  calls.clear();
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  Event empty;
  empty.Invoke();
}

}  // namespace
