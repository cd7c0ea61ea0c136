#include <gtest/gtest.h>

#include "HouseAiFixture.h"

namespace sneak::test {
namespace {

using engine::Vec3;

// What happens after a parent has given up a chase once: the next sighting must set him (or her) running
// again, and the errands that a chase or a catch interrupts must leave the house as a player expects.
class SecondChaseTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    father = &BuildFather();
    mother = &BuildMother();
    child = &BuildChild({0, 0.5f, 14});  // far from both
    father->playerTransform = child;
    mother->playerTransform = child;
    w.Step();
  }

  FatherHandler* father = nullptr;
  MotherHandler* mother = nullptr;
  engine::SceneObject* child = nullptr;
};

// A chase, a give-up and the walk back leave the agent stopped; the second chase must move it anyway.
TEST_F(SecondChaseTest, EachParentRunsAgainAfterAGiveUp) {
  struct Parent {
    const char* name;
    engine::Component* handler;
    std::function<bool()> following;
    std::function<void()> goFor;
    std::function<void()> giveUp;
    engine::NavMeshAgent* agent;
  };
  Parent parents[] = {
      {"Father", father, [&] { return father->isFollowingPlayer; }, [&] { father->GoForPlayer(nullptr); },
       [&] { father->DontGoForPlayerAndGoToOrignalPosition(nullptr); }, father->agent.Get()},
      {"Mother", mother, [&] { return mother->isFollowingPlayer; }, [&] { mother->GoForPlayer(nullptr); },
       [&] { mother->DontGoForPlayerAndGoToOrignalPosition(nullptr); }, mother->agent.Get()},
  };
  for (Parent& p : parents) {
    SCOPED_TRACE(p.name);
    const Vec3 home = p.agent->transform().position();
    p.goFor();
    w.RunFor(1);
    EXPECT_GT(glm::length(p.agent->transform().position() - home), 1.0f);
    p.giveUp();
    ASSERT_TRUE(w.RunUntil([&] { return p.agent->isStopped; }, 20));  // back home and stopped

    const Vec3 before = p.agent->transform().position();
    p.goFor();
    ASSERT_TRUE(p.following());
    w.RunFor(3);
    EXPECT_GT(glm::length(p.agent->transform().position() - before), 3.0f) << "the second chase never moved";
    p.giveUp();
    ASSERT_TRUE(w.RunUntil([&] { return p.agent->isStopped; }, 30));
  }
}

// The pizza countdown ends after the Mother caught the child: the chore is on, nobody fetches a pizza.
TEST_F(SecondChaseTest, NoPizzaErrandAfterTheMothersCatch) {
  PunishmentHandler& punishment = BuildPunishment();
  mother->punishmentHandler = &punishment;
  father->punishmentHandler = &punishment;
  child->transform().SetPosition(mother->transform().position() + Vec3{0, 0, 1});
  mother->GoForPlayer(nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return mother->hasCaughtPlayer; }, 2));
  w.RunFor(1);
  father->GetPizza();
  w.RunFor(2);
  EXPECT_FALSE(father->pizzaBoy->activeSelf());
  EXPECT_FALSE(father->isGoingforPizza);
  EXPECT_NE(father->State->text(), "Father is Going for pizza");
}

// A chase that starts while he walks back from the door: once he is home again the wallet lies there.
TEST_F(SecondChaseTest, TheWalletShowsAfterAChaseInterruptsTheWalkBack) {
  father->GetPizza();
  ASSERT_TRUE(w.RunUntil([&] { return father->myNavMove->path() == father->pizzaToTVPath.Get(); }, 30));
  father->GoForPlayer(nullptr);
  w.RunFor(1);
  father->DontGoForPlayerAndGoToOrignalPosition(nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return father->State->text() == "Father is Watching TV"; }, 40));
  w.RunFor(1);
  EXPECT_TRUE(father->wallet->activeSelf());
  EXPECT_FALSE(father->isGoingforPizza);
}

}  // namespace
}  // namespace sneak::test
