/*
 * Runs owned tasks that wait in real time and checks how they finish, fail or get dropped. Calling
 * a task function runs its body at once up to the first delay, and stepping the world resumes it
 * later. Results and exceptions pass from a child task to the one that awaits it. When the owner
 * is destroyed, directly or by a scene change, its suspended tasks are dropped without running
 * another line.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class Owner : public Component {
  SNEAK_COMPONENT(Owner)
 public:
  std::vector<std::string> log;
  // Points at a counter outside the component, so a test can still read it after the owner has
  // been destroyed.
  int* touched = nullptr;

  Task<> Sleepy(double ms, std::string what) {
    log.push_back(what + "-start");
    // Delays are in milliseconds while RunFor takes seconds: a delay of 500 ends between 0.45 and
    // 0.55 s.
    co_await Delay{ms};
    log.push_back(what + "-end");
    if (touched) ++*touched;
  }
  Task<int> Compute() {
    co_await Delay{100};
    co_return 42;
  }
  Task<> AwaitsCompute() {
    const int v = co_await Compute();
    log.push_back("got " + std::to_string(v));
  }
  Task<> Throws() {
    co_await Delay{10};
    // Thrown after a wait, so the exception leaves a resumed coroutine and not the call that
    // started it.
    throw std::runtime_error("the errand went wrong");
  }
  Task<> CatchesChild() {
    try {
      co_await Throws();
    } catch (const std::exception& e) {
      log.push_back(std::string("caught ") + e.what());
    }
  }
};

struct TaskTest : ::testing::Test {
  TestWorld w;
  Owner& owner = w->CreateObject("Owner").AddComponent<Owner>();
};

TEST_F(TaskTest, StartsWhenCalledAndResumesBetweenFramesInRealTime) {
  Task<> t = owner.Sleepy(500, "a");
  EXPECT_EQ(owner.log, (std::vector<std::string>{"a-start"}));
  EXPECT_FALSE(t.IsCompleted());
  w->time().SetTimeScale(0);  // real-time delays ignore the time scale
  w.RunFor(0.45);
  EXPECT_FALSE(t.IsCompleted());
  w.RunFor(0.1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(owner.log.back(), "a-end");
}

TEST_F(TaskTest, ResultsFlowThroughAwait) {
  Task<> t = owner.AwaitsCompute();
  w.RunFor(0.2);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(owner.log, (std::vector<std::string>{"got 42"}));
}

TEST_F(TaskTest, OwnerDestructionDropsSuspendedTasksWithoutResuming) {
  int touched = 0;
  owner.touched = &touched;
  Task<> t = owner.Sleepy(200, "x");
  // Two tasks are suspended here, the outer one and the Compute it awaits. The final count of zero
  // shows that both are gone.
  Task<> parent = owner.AwaitsCompute();
  w->Destroy(&owner.gameObject());
  w.RunFor(1);
  EXPECT_EQ(touched, 0);
  EXPECT_TRUE(t.IsDropped());
  EXPECT_TRUE(parent.IsDropped());
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_EQ(w->tasks().Count(), 0u);
}

TEST_F(TaskTest, ExceptionsFailTheTaskAndReachTheAwaiter) {
  Task<> caught = owner.CatchesChild();
  w.RunFor(0.1);
  EXPECT_TRUE(caught.IsCompleted());
  EXPECT_FALSE(caught.IsFaulted());
  EXPECT_EQ(owner.log.back(), "caught the errand went wrong");
  // The awaiter handled this failure, so it must not be logged as well.
  EXPECT_FALSE(w.log().Contains("A task failed"));

  owner.Throws();  // nobody awaits this one: the failure is logged, the frame loop goes on
  w.RunFor(0.1);
  EXPECT_TRUE(w.log().Contains("A task failed: the errand went wrong"));
}

TEST_F(TaskTest, RoutinesAndTasksAcrossASceneChange) {
  w.AddScene("House", [](Scene& s) { s.CreateObject("Father").AddComponent<Owner>(); });
  w.AddScene("Menu", [](Scene&) {});
  w.LoadNow("House");
  int touched = 0;
  Owner* father = w->Find("Father")->GetComponent<Owner>();
  father->touched = &touched;
  father->Sleepy(1000, "errand");
  // Loading Menu destroys Father while the errand still has most of its second to wait.
  w.LoadNow("Menu");
  w.RunFor(2);
  EXPECT_EQ(touched, 0);
  EXPECT_EQ(w->tasks().Count(), 0u);
}

TEST_F(TaskTest, LambdaTasksInheritAnExplicitOwner) {
  int after = 0;
  // A lambda is not a member of any component, so the owner whose destruction drops the task is
  // named in the call.
  w->tasks().RunOwnedBy(owner, [&]() -> Task<> {
    co_await Delay{100};
    ++after;
  });
  w->Destroy(&owner.gameObject());
  w.RunFor(0.5);
  EXPECT_EQ(after, 0);
}

}  // namespace
