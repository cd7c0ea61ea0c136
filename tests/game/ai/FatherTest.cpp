/*
 * Follows the father through his routine in a small test house: errands on a timer, chasing and
 * catching the child, the pizza delivery and the changing poses at the TV. The tests advance world
 * time by stepping frames and judge him by his flags, status text, animator parameters and the
 * path he follows. Several of them start one activity while another is running, because the rules
 * about which one gives way are the easiest to break.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HouseAiFixture.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class FatherTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    father = &BuildFather();
    w.Step();  // Start: he sits down and the scheduler begins
  }
  std::string Status() const { return father->State->text(); }
  engine::SceneObject* FollowedPath() const { return father->myNavMove->path(); }
  // Both conditions are needed: the flag alone would not show what he is doing, and the text alone
  // would not show that an errand has ended.
  bool AtTheTV() const { return !father->isDoingSomething && Status() == "Father is Watching TV"; }
  // The pose is a number in the animator, so a change of pose shows up as a change of this value.
  float Pose() const { return father->agentAnimator->GetFloat("WatchTV"); }

  FatherHandler* father = nullptr;
};

TEST_F(FatherTest, SetsOffOnAnErrandEveryMinuteAndComesBack) {
  ASSERT_TRUE(AtTheTV());
  struct Start {
    double at;
    std::string status;
  };
  std::vector<Start> starts;
  bool busy = false;
  const float dt = 1.0f / 30;
  // The errands start at 60, 120, 180, 240 and 300 seconds, and the remaining 20 seconds let the
  // last one finish.
  for (double t = 0; t < 320; t += dt) {
    w.Step(dt);
    // Recorded only in the frame where the flag goes from false to true, so each errand is counted
    // once and its status is read as it starts.
    if (father->isDoingSomething && !busy) starts.push_back({w->time().time(), Status()});
    busy = father->isDoingSomething;
  }
  ASSERT_EQ(starts.size(), 5u);
  int toWife = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    // The tolerance of 0.1 s is three frames at 30 frames per second.
    EXPECT_NEAR(starts[i].at, 60.0 * static_cast<double>(i + 1), 0.1) << i;
    if (starts[i].status == "Father is Going for Wife") {
      ++toWife;
    } else {
      EXPECT_EQ(starts[i].status, "Father is watering Plants");
    }
  }
  // Which errand comes up is not fixed, so the test asks only that each kind appears at least once
  // among the five.
  EXPECT_GT(toWife, 0);  // both errands come up
  EXPECT_LT(toWife, 5);
  EXPECT_TRUE(AtTheTV());  // each errand ended back at the TV
  EXPECT_FALSE(father->isGoingforPizza);
  EXPECT_FALSE(w.log().Contains("GetPizza"));  // the scheduler never orders pizza
}

// The distance to the child is measured in 3D, before he moves in that frame.
struct CatchCase {
  Vec3 offset;
  bool caught;
};
class FatherCatchTest : public FatherTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(FatherCatchTest, CatchesWithinTwoUnitsHeightIncluded) {
  PunishmentHandler& punishment = BuildPunishment();
  father->punishmentHandler = &punishment;
  engine::SceneObject& child = w->CreateObject("Child");
  father->playerTransform = &child;
  // This flag is static and outlives a single test, so it is set here to let the catch be seen
  // clearing it.
  PunishmentHandler::caughtByMother = true;
  father->GoForPlayer(nullptr);
  // The child is placed relative to him right before the step, so the distance measured in that
  // frame is exactly the offset.
  child.transform().SetPosition(father->agent->transform().position() + GetParam().offset);
  w.Step();
  EXPECT_EQ(father->hasCaughtPlayer, GetParam().caught);
  EXPECT_EQ(punishment.isPunishing(), GetParam().caught);
  if (GetParam().caught) {
    EXPECT_FALSE(PunishmentHandler::caughtByMother);
    EXPECT_TRUE(w.log().Contains("Player caught by father!"));
    EXPECT_TRUE(father->isFollowingPlayer);
    EXPECT_TRUE(father->agentAnimator->GetBool("Yelling"));
  }
}

// The limit of 2 is inclusive, and 2.01 is already too far. The offset (1.5, 1.5, 0) is within 2
// on each axis but about 2.12 long, so it must miss.
INSTANTIATE_TEST_SUITE_P(Distances, FatherCatchTest,
                         ::testing::Values(CatchCase{{0, 2, 0}, true}, CatchCase{{0, 2.01f, 0}, false},
                                           CatchCase{{1.5f, 1.5f, 0}, false}, CatchCase{{0, 0, 1.9f}, true}));

TEST_F(FatherTest, ChaseDoublesTheConeUntilHeGivesUpAndSitsDownAgain) {
  FieldOfView& fov = *father->gameObject().GetComponentInChildren<FieldOfView>();
  engine::SceneObject& child = BuildChild({0, 0.5f, -11});  // 3 m in front of him, towards the TV
  father->playerTransform = &child;
  // A shorter reach keeps him from catching the child at once, which would end the chase this test
  // is about.
  father->catchDistance = 0.5f;

  ASSERT_TRUE(w.RunUntil([&] { return father->isFollowingPlayer; }, 0.5));
  EXPECT_FLOAT_EQ(fov.radius, 8);
  EXPECT_EQ(father->agent->speed, FatherHandler::kRunSpeed);
  EXPECT_TRUE(father->agentAnimator->GetBool("Run"));

  // Twice the usual reach keeps him on the child's heels.
  child.transform().SetPosition(father->transform().position() + father->transform().forward() * 6.0f);
  // Six units ahead lies outside the usual radius of 4 but inside the doubled 8, so he goes on
  // only if the wider cone is in force.
  w.RunFor(0.5);
  EXPECT_TRUE(father->isFollowingPlayer);

  child.transform().SetPosition({0, 0.5f, 14});
  ASSERT_TRUE(w.RunUntil([&] { return !father->isFollowingPlayer; }, 0.5));
  // The radius must come back to 4 exactly. A doubling that was not undone would grow with every
  // chase.
  EXPECT_FLOAT_EQ(fov.radius, 4);
  EXPECT_EQ(father->agent->speed, FatherHandler::kWalkSpeed);
  EXPECT_TRUE(father->agentAnimator->GetBool("Walk"));
  ASSERT_TRUE(w.RunUntil([&] { return father->agentAnimator->IsInState("Watching TV Blend"); }, 15));
  EXPECT_TRUE(AtTheTV());
  EXPECT_LT(glm::length(father->transform().position() - father->originalPosition), 0.3f);
  EXPECT_FALSE(father->hasCaughtPlayer);

  // A child that is no longer there changes nothing more.
  w.RunFor(2);
  EXPECT_FLOAT_EQ(fov.radius, 4);
}

TEST_F(FatherTest, PizzaCallsHimAwayFromTheWateringAtOnce) {
  father->WaterPlants();
  // Waits until the can appears, so that the pizza call interrupts the watering itself and not the
  // walk to it.
  ASSERT_TRUE(w.RunUntil([&] { return father->waterCan->activeSelf(); }, 10));
  EXPECT_EQ(FollowedPath(), father->waterPlantsPath.Get());

  father->GetPizza();
  // The new path is in place as soon as GetPizza returns, with no step in between.
  EXPECT_EQ(FollowedPath(), father->tvToPizzaPath.Get());
  EXPECT_TRUE(father->isGoingforPizza);
  EXPECT_TRUE(father->pizzaBoy->activeSelf());
  EXPECT_TRUE(father->isDoingSomething);
  EXPECT_FALSE(father->isCancelled);  // the watering is not cancelled
  EXPECT_EQ(Status(), "Father is Going for pizza");

  // The watering notices the follower stopping at the door, puts the can away and leaves him to the pizza.
  bool walkedToThePlants = false;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        // Sampled every frame, because the walk back from the plants could start and be replaced
        // between two later checks.
        walkedToThePlants |= FollowedPath() == father->plantsToTVPath.Get();
        return !father->myNavMove->isMoving();
      },
      15));
  // The extra time lets the watering notice that he has stopped and put the can away. Its clean-up
  // must not end the pizza errand, so the pizza boy is still there.
  w.RunFor(1.1);
  EXPECT_FALSE(father->waterCan->activeSelf());
  EXPECT_TRUE(father->pizzaBoy->activeSelf());
  EXPECT_TRUE(father->agentAnimator->GetBool("Yelling"));

  ASSERT_TRUE(w.RunUntil(
      [&] {
        walkedToThePlants |= FollowedPath() == father->plantsToTVPath.Get();
        return !father->isGoingforPizza;
      },
      20));
  // Covers both waits above: the interrupted watering never sent him along its own way back.
  EXPECT_FALSE(walkedToThePlants);
  EXPECT_FALSE(father->pizzaBoy->activeSelf());
  EXPECT_TRUE(father->wallet->activeSelf());
  EXPECT_TRUE(AtTheTV());
}

// One TV pose when he sits down and one per interval after it; none while he is away or chasing.
TEST_F(FatherTest, TVPoseChangesOncePerIntervalAndNeverAwayFromTheTV) {
  std::vector<double> changes;
  float last = Pose();
  // Steps frame by frame and notes when the pose changes. Since last lives outside, a change
  // between two runs would be counted unless it is read again first.
  auto run = [&](double seconds) {
    for (double t = 0; t < seconds; t += TestWorld::kFrame) {
      w.Step();
      if (Pose() != last) changes.push_back(w->time().time());
      last = Pose();
    }
  };
  run(16);
  EXPECT_EQ(changes.size(), 3u);  // at 5, 10 and 15 s

  // Sitting down again while he sits starts no second loop.
  changes.clear();
  father->WatchTV();
  father->WatchTV();
  // Sitting down may change the pose at once, and that change is not meant to count. A second loop
  // would add more than the two changes that fit into 11 seconds.
  last = Pose();
  run(11);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NEAR(changes[1] - changes[0], 5.0, 0.05);

  changes.clear();
  father->TalkToWife();
  ASSERT_TRUE(father->isDoingSomething);
  while (father->isDoingSomething) run(TestWorld::kFrame);
  // The loop above runs one frame at a time, so it ends right after he is back and leaves no room
  // for a further interval.
  EXPECT_EQ(changes.size(), 1u);  // only when he sat down again
  EXPECT_TRUE(AtTheTV());

  changes.clear();
  father->GoForPlayer(nullptr);
  // Twelve seconds would hold two pose intervals if the loop were still running during a chase.
  run(12);
  EXPECT_TRUE(changes.empty());
}

TEST_F(FatherTest, CaughtChildEndsTheErrandAndTheScheduler) {
  PunishmentHandler& punishment = BuildPunishment();
  father->punishmentHandler = &punishment;
  father->GetPizza();
  w.RunFor(1);
  father->CatchPlayer();
  EXPECT_TRUE(father->hasCaughtPlayer);
  EXPECT_TRUE(father->isCancelled);
  // The errand checks for the cancellation as it goes along, so the test allows time before
  // expecting the pizza boy to be gone.
  w.RunFor(2);
  EXPECT_FALSE(father->isGoingforPizza);
  EXPECT_FALSE(father->pizzaBoy->activeSelf());
  father->WatchTV();
  father->TalkToWife();
  // Cleared after the direct calls, so that the checks below see only what happens in the time
  // that follows.
  w.log().Clear();
  // Long enough to pass two of the one-minute marks at which the scheduler would have sent him
  // off.
  w.RunFor(130);
  EXPECT_FALSE(father->isDoingSomething);
  EXPECT_FALSE(w.log().Contains("WatchTV"));
  EXPECT_FALSE(w.log().Contains("TalkToWife"));
  EXPECT_FALSE(w.log().Contains("WaterPlants"));
}

}  // namespace
}  // namespace sneak::test
