/*
 * Drives coroutine routines and named invokes on a component, frame by frame, and reads the
 * results from the component's log and counters. A routine's body runs inside StartRoutine up to
 * its first wait, and after that it moves on only while the world is stepped. The world's routine
 * count shows whether ended, stopped or orphaned routines have really gone. The tests also set
 * game time against real time, and disabling a component against deactivating or destroying its
 * object, since each pair has different effects.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class Host : public Component {
  SNEAK_COMPONENT(Host)
 public:
  std::vector<std::string> log;
  int ticks = 0;

  // The string is taken by value so that the coroutine keeps its own copy across the wait. A
  // reference to the caller's temporary would dangle once StartRoutine's statement ends.
  Routine Timed(float seconds, std::string what) {
    co_await WaitForSeconds{seconds};
    log.push_back(what);
  }
  Routine Realtime(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    log.push_back("real");
  }
  Routine EveryFrame() {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Until(std::function<bool()> pred) {
    co_await WaitUntil{std::move(pred)};
    log.push_back("until");
  }
  Routine Parent() {
    log.push_back("parent-start");
    // Awaiting another routine suspends this one until the child has finished, so "child" is
    // logged before "parent-end".
    co_await Timed(0.5f, "child");
    log.push_back("parent-end");
  }
  Routine Immediate() {
    log.push_back("immediate");
    // The co_return is what makes this function a coroutine; it ends without ever waiting.
    co_return;
  }
};

struct RoutineTest : ::testing::Test {
  TestWorld w;
  // The world has to be declared first: members are built in order, and the host is created inside
  // that world.
  Host& host = w->CreateObject("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsGameSeconds) {
  host.StartRoutine(host.Parent());
  EXPECT_EQ(host.log, (std::vector<std::string>{"parent-start"}));
  w.RunFor(0.45);
  EXPECT_EQ(host.log.size(), 1u);
  // The total is now about 0.55 s, past the child's 0.5 s wait. The parent goes on as soon as the
  // child ends, with no further wait of its own.
  w.RunFor(0.1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
  EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
  w->time().SetTimeScale(0);
  host.StartRoutine(host.Timed(1, "game"));
  host.StartRoutine(host.Realtime(1));
  w.RunFor(2);
  EXPECT_EQ(host.log, (std::vector<std::string>{"real"}));
  w->time().SetTimeScale(1);
  // The game wait made no progress during the two frozen seconds, so it still needs its whole
  // second here.
  w.RunFor(1.05);
  EXPECT_EQ(host.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeInALaterFrame) {
  host.StartRoutine(host.Timed(0, "zero"));
  host.StartRoutine(host.EveryFrame());
  EXPECT_EQ(host.ticks, 1);
  w.Step();
  EXPECT_EQ(host.ticks, 2);
  EXPECT_EQ(host.log, (std::vector<std::string>{"zero"}));
  w.StepFrames(3);
  EXPECT_EQ(host.ticks, 5);
}

TEST_F(RoutineTest, PredicateIsTestedOncePerFrame) {
  int calls = 0;
  bool open = false;
  host.StartRoutine(host.Until([&] {
    ++calls;
    return open;
  }));
  w.StepFrames(3);
  // Three frames give three calls, so starting the routine does not test the predicate.
  EXPECT_EQ(calls, 3);
  open = true;
  w.Step();
  EXPECT_EQ(host.log, (std::vector<std::string>{"until"}));
  w.StepFrames(3);
  // The fourth call returned true and ended the wait, so later frames no longer ask.
  EXPECT_EQ(calls, 4);
}

TEST_F(RoutineTest, EndsWhenHostIsDeactivatedOrDestroyedButNotWhenDisabled) {
  host.StartRoutine(host.EveryFrame());
  host.SetEnabled(false);
  w.Step();
  // One tick came from starting the routine and one from the step.
  EXPECT_EQ(host.ticks, 2);  // a disabled component's routines go on
  host.gameObject().SetActive(false);
  w.StepFrames(3);
  EXPECT_EQ(host.ticks, 2);
  EXPECT_EQ(w->routines().Count(), 0u);

  host.gameObject().SetActive(true);
  host.StartRoutine(host.EveryFrame());
  w->Destroy(&host.gameObject());
  w.StepFrames(3);
  EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  host.gameObject().SetActive(false);
  // The refused start hands back a null id, and the body never runs.
  EXPECT_TRUE(host.StartRoutine(host.EveryFrame()).IsNull());
  EXPECT_TRUE(w.log().Contains("inactive"));
  EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineTest, StopAllAndStopOne) {
  RoutineId a = host.StartRoutine(host.Timed(1, "a"));
  host.StartRoutine(host.Timed(1, "b"));
  host.StopRoutine(a);
  w.RunFor(1.1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"b"}));
  host.StartRoutine(host.Timed(1, "c"));
  host.StartRoutine(host.EveryFrame());
  host.StopAllRoutines();
  w.RunFor(1.1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"b"}));
  host.StartRoutine(host.Immediate());
  EXPECT_EQ(host.log.back(), "immediate");
}

// A routine that stops every routine of its own host while it runs.
class SelfStopper : public Component {
  SNEAK_COMPONENT(SelfStopper)
 public:
  bool after = false;
  Routine Run() {
    co_await NextFrame{};
    // The running routine is among those stopped. It still reaches its next co_await, but is not
    // resumed from there, so the flag stays false.
    StopAllRoutines();
    co_await NextFrame{};
    after = true;
  }
};

TEST_F(RoutineTest, RoutineMayStopItself) {
  auto& s = w->CreateObject("S").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  w.StepFrames(4);
  EXPECT_FALSE(s.after);
  EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeByNameWithCancelAndRepeat) {
  int fired = 0, repeated = 0;
  host.Invoke("Ring", 1.0f, [&] { ++fired; });
  host.InvokeRepeating("Tick", 0.5f, 0.25f, [&] { ++repeated; });
  EXPECT_TRUE(host.IsInvoking("Ring"));
  w.RunFor(0.9);
  host.gameObject().SetActive(false);  // invokes keep counting on an inactive object
  w.RunFor(0.2);
  // By now 1.1 s have passed: Ring was due at 1.0, while the fourth Tick is not due until 1.25.
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(host.IsInvoking("Ring"));
  EXPECT_EQ(repeated, 3);  // 0.5, 0.75, 1.0
  host.CancelInvoke("Tick");
  w.RunFor(1);
  EXPECT_EQ(repeated, 3);
  host.Invoke("Late", 0.5f, [&] { ++fired; });
  // Without a name, every pending invoke of the host is cancelled.
  host.CancelInvoke();
  w.RunFor(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, ThousandsOfSleepingRoutinesAreNotPolled) {
  int predicateCalls = 0;
  for (int i = 0; i < 2000; ++i) host.StartRoutine(host.Timed(100, "late"));
  host.StartRoutine(host.Until([&] {
    ++predicateCalls;
    return false;
  }));
  w.StepFrames(10);
  EXPECT_EQ(predicateCalls, 10);
  // The 2000 sleepers and the one routine that waits on the predicate.
  EXPECT_EQ(w->routines().Count(), 2001u);
  w->Destroy(&host.gameObject());
  w.Step();
  EXPECT_EQ(w->routines().Count(), 0u);
}

}  // namespace
