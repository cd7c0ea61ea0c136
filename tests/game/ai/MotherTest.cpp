/*
 * Follows the Mother through her errands, a chase and a catch. SetUp places her at the sink and
 * runs one step, after which the tests call her handler directly and wait on its flags, animator
 * parameters and current path. The common thread is doorBellCount: finished errands raise it,
 * cancelled ones do not, and it decides when she goes outside.
 */
#include <gtest/gtest.h>

#include "HouseAiFixture.h"

namespace sneak::test {
namespace {

class MotherTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    mother = &BuildMother();
    w.Step();
  }
  std::string Status() const { return mother->State->text(); }
  engine::SceneObject* FollowedPath() const { return mother->myNavMove->path(); }
  // Washing has no parameter of its own; it is recognised by these four being false.
  bool Washing() const {
    engine::Animator& a = *mother->agentAnimator;
    return !a.GetBool("Run") && !a.GetBool("Walk") && !a.GetBool("Yelling") && !a.GetBool("Idle");
  }
  // Runs one errand to its end.
  void Complete(bool bell) {
    // A failed ASSERT in here ends only this helper, not the test that called it.
    bell ? mother->GoToCheckBell() : mother->GoToFather();
    ASSERT_TRUE(mother->isDoingSomething);
    ASSERT_TRUE(w.RunUntil([&] { return !mother->isDoingSomething; }, 30, 1.0f / 30));
  }

  MotherHandler* mother = nullptr;
};

// Bell and Father errands alternate and both count, so nine of them bring the counter to 9, the
// last (i = 8) being a bell. The tenth call takes the outside path instead of the doorbell path,
// and finishing it sets the counter back to 0.
TEST_F(MotherTest, TenthErrandTakesHerOutsideToYell) {
  EXPECT_EQ(Status(), "Mother is Washing Dishes");
  for (int i = 0; i < 9; ++i) {
    Complete(i % 2 == 0);
    EXPECT_EQ(mother->doorBellCount, i + 1);
    EXPECT_TRUE(Washing());
  }
  EXPECT_EQ(Status(), "Mother is Washing Dishes");  // the last one was a bell

  mother->GoToCheckBell();
  EXPECT_EQ(FollowedPath(), mother->kitchenToOutsidePath.Get());
  ASSERT_TRUE(w.RunUntil([&] { return mother->agentAnimator->GetBool("Yelling"); }, 10));
  w.RunFor(5.5);
  EXPECT_TRUE(mother->agentAnimator->GetBool("Yelling"));  // six seconds of it
  ASSERT_TRUE(w.RunUntil([&] { return FollowedPath() == mother->outsideToKitchenPath.Get(); }, 2));
  ASSERT_TRUE(w.RunUntil([&] { return !mother->isDoingSomething; }, 10));
  EXPECT_EQ(mother->doorBellCount, 0);
  EXPECT_TRUE(Washing());

  Complete(true);  // and the door again
  EXPECT_EQ(mother->doorBellCount, 1);
}

TEST_F(MotherTest, ChaseCancelsTheBellAndShutsOutNewErrandsUntilSheGivesUp) {
  engine::SceneObject& child = w->CreateObject("Child");
  child.transform().SetPosition({2, 3, 4});  // up on a shelf: she never gets within reach
  mother->playerTransform = &child;
  mother->GoToCheckBell();
  ASSERT_TRUE(w.RunUntil([&] { return mother->agentAnimator->GetBool("Idle"); }, 10));  // at the door

  mother->GoForPlayer(nullptr);
  EXPECT_TRUE(mother->isCancelled);
  EXPECT_FALSE(mother->isDoingSomething);
  EXPECT_EQ(mother->agent->speed, MotherHandler::kRunSpeed);
  mother->GoToCheckBell();  // the doorbell and the recorder are not heard during a chase
  mother->GoToFather();
  EXPECT_FALSE(mother->isDoingSomething);
  w.RunFor(8);
  EXPECT_TRUE(mother->isFollowingPlayer);
  EXPECT_EQ(FollowedPath(), nullptr);

  mother->DontGoForPlayerAndGoToOrignalPosition(nullptr);
  EXPECT_EQ(mother->agent->speed, MotherHandler::kWalkSpeed);
  ASSERT_TRUE(w.RunUntil([&] { return Washing(); }, 40));
  EXPECT_LT(glm::length(mother->transform().position() - mother->originalPosition), 0.3f);
  EXPECT_GT(mother->transform().forward().z, 0.99f);  // she came back from the west, and faces the sink again
  EXPECT_EQ(mother->doorBellCount, 0);                // the cancelled bell does not count
  EXPECT_EQ(Status(), "Mother is Checking Bell");
  w.RunFor(10);  // the old errand stays cancelled
  EXPECT_TRUE(Washing());
  EXPECT_EQ(mother->doorBellCount, 0);

  Complete(false);
  // The text depends on the errand: back from the Father it lacks the "Mother is" that follows a
  // bell.
  EXPECT_EQ(Status(), "Washing Dishes");
  EXPECT_EQ(mother->doorBellCount, 1);
  EXPECT_GT(mother->transform().forward().z, 0.99f);
}

TEST_F(MotherTest, HerCatchStartsThePunishmentAsTheMother) {
  PunishmentHandler& punishment = BuildPunishment();
  mother->punishmentHandler = &punishment;
  engine::SceneObject& child = w->CreateObject("Child");
  // At 1.5 m in front of her the child is within reach at once, so a single step is enough for the
  // catch.
  child.transform().SetPosition(mother->transform().position() + engine::Vec3(0, 0, 1.5f));
  mother->playerTransform = &child;
  mother->GoForPlayer(nullptr);
  w.Step();
  EXPECT_TRUE(mother->hasCaughtPlayer);
  EXPECT_TRUE(PunishmentHandler::caughtByMother);
  EXPECT_TRUE(punishment.isPunishing());
  EXPECT_TRUE(w.log().Contains("Player caught!"));
  mother->GoToCheckBell();
  EXPECT_FALSE(mother->isDoingSomething);
}

}  // namespace
}  // namespace sneak::test
