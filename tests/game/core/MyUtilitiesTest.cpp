/*
 * Exercises the polling wait and the in-place shuffle. A small component awaits a condition on its
 * own field and records when it resumed, which lets the tests tell an immediate return, a timed
 * poll, a dropped task and a failed one apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "game/core/MyUtilities.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class Parent : public Component {
  SNEAK_COMPONENT(Parent)
 public:
  bool ready = false;
  double resumedAt = -1;
  // Points at a counter owned by the test, so the count can still be read after the component is
  // destroyed.
  int* conditionReads = nullptr;

  Task<> WaitForReady() {
    co_await MyUtilities::WaitUntilAsync([this] {
      if (conditionReads) ++*conditionReads;
      return ready;
    });
    resumedAt = Time::Get().realtimeSinceStartup();
  }
};

struct WaitUntilTest : ::testing::Test {
  TestWorld w;
  // Built from the world, which therefore has to be declared before it.
  Parent& parent = w->CreateObject("Father").AddComponent<Parent>();
};

TEST_F(WaitUntilTest, TrueConditionContinuesWithoutYielding) {
  parent.ready = true;
  Task<> t = parent.WaitForReady();
  EXPECT_TRUE(t.IsCompleted());
  // No frame has run yet, so the clock still reads zero; -1 would mean the wait never resumed.
  EXPECT_EQ(parent.resumedAt, 0);
}

TEST_F(WaitUntilTest, PollsOncePerRealSecondWhateverTheTimeScale) {
  w->time().SetTimeScale(0);
  int reads = 0;
  parent.conditionReads = &reads;
  Task<> t = parent.WaitForReady();
  w.RunFor(0.2);
  parent.ready = true;  // turns true 0.2 s after the call: noticed at the 1 s poll
  // This reaches 0.95 s, just short of the poll, and the next run passes it at 1.05 s. The two
  // reads are the one at the call and the one at the poll.
  w.RunFor(0.75);
  EXPECT_FALSE(t.IsCompleted());
  w.RunFor(0.1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_NEAR(parent.resumedAt, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(reads, 2);
}

TEST_F(WaitUntilTest, ConditionIsNeverReadAfterItsOwnerIsGone) {
  int reads = 0;
  parent.conditionReads = &reads;
  Task<> t = parent.WaitForReady();
  EXPECT_EQ(reads, 1);
  w->Destroy(&parent.gameObject());
  w.RunFor(5);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(t.IsDropped());
  EXPECT_EQ(w->tasks().Count(), 0u);
}

TEST_F(WaitUntilTest, AThrowingConditionFailsTheAwaitingTask) {
  Task<> t = [&]() -> Task<> {
    co_await MyUtilities::WaitUntilAsync([]() -> bool { throw std::runtime_error("no door"); });
  }();
  // The condition is first read during the call itself, so the failure shows without stepping a
  // frame.
  EXPECT_TRUE(t.IsFaulted());
}

TEST(RandomizeArray, ShufflesInPlaceFairly) {
  TestWorld w;
  int swapped = 0;
  constexpr int kRuns = 4000;
  for (int i = 0; i < kRuns; ++i) {
    std::array<std::string, 2> a{"x", "y"};
    MyUtilities::RandomizeArray(std::span<std::string>(a));
    swapped += a[0] == "y";
  }
  // A fair shuffle swaps a pair half the time: about 2000 of 4000 runs, with 200 either way
  // allowed for chance.
  EXPECT_NEAR(swapped, kRuns / 2, kRuns * 0.05);

  std::vector<int> none;
  MyUtilities::RandomizeArray(none);
  std::vector<int> one{7};
  MyUtilities::RandomizeArray(one);
  EXPECT_EQ(one, std::vector<int>{7});
  std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
  MyUtilities::RandomizeArray(many);
  // The order is random, so sorting first checks only that no element was lost or duplicated.
  std::sort(many.begin(), many.end());
  EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
