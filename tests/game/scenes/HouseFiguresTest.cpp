// What the house's figures do where a player can see it: the pet door that only the child fits through and the
// Father who gives the child up there, the parents standing still when they stop, the dogs barking and eating.

#include "HouseFixture.h"
#include "engine/anim/Animator.h"
#include "engine/character/CharacterController.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/ai/DogHandler.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/MotherHandler.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/SimpleInventoryObject.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

constexpr Vec3 kInsideThePetDoor{-9.4f, 0, -7.0f};
constexpr Vec3 kSideYard{-12.5f, 0, -7.0f};

class HouseFiguresTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    Load("House");
    SkipOpeningCutscene();
  }
  CharacterController& Child() { return *Object("Player").GetComponent<CharacterController>(); }
  void PutChild(Vec3 at) {
    Child().Teleport(at);
    w.Step();
  }
  // The state each dog's own figure plays.
  std::vector<std::string> DogStates() {
    std::vector<std::string> states;
    for (const char* dog : {"Dog1Model", "Dog2Model"}) {
      states.push_back(Object(dog).GetComponent<Animator>()->GetCurrentStateName());
    }
    return states;
  }
  static float Flat(Vec3 v) { return glm::length(Vec2{v.x, v.z}); }
};

// The child ducks through the pet door into the side yard; the parents' walkable area stops at it, so a path
// there ends inside, and the wall beside it holds the child as any wall does.
TEST_F(HouseFiguresTest, OnlyTheChildFitsThroughThePetDoor) {
  NavMesh* nav = w.world().GetSystem<NavMeshSystem>().navMesh();
  ASSERT_NE(nav, nullptr);
  bool complete = true;
  const std::vector<Vec3> path = nav->CalculatePath({-7.5f, 0, -6.0f}, kSideYard, &complete);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(complete) << "a grown-up's path goes through the pet door";
  EXPECT_GT(path.back().x, -10.0f) << "the walkable area reaches past the wall";

  struct Case {
    const char* what;
    Vec3 from;
    bool through;
  };
  for (const Case& c : {Case{"at the pet door", kInsideThePetDoor, true},
                        Case{"a metre along the wall", kInsideThePetDoor + Vec3{0, 0, 1.2f}, false}}) {
    PutChild(c.from);
    for (int i = 0; i < 40; ++i) {
      Child().Move({-0.1f, 0, 0});
      w.Step();
    }
    const float x = Object("Player").transform().position().x;
    if (c.through) {
      EXPECT_LT(x, -11.5f) << c.what;
    } else {
      EXPECT_GT(x, -9.8f) << c.what;
    }
  }
}

// Chased to the pet door, the Father can get no further: he stands at it, turns to watch the child in the side
// yard (and stands idle there, not running on the spot), and gives up once the child is out of his doubled view.
TEST_F(HouseFiguresTest, TheFatherStandsAtThePetDoorWatchingAndGivesUpWhenTheChildRunsOn) {
  FatherHandler& father = FatherHandler::Instance();
  auto* eyes = Object("Father").GetComponentInChildren<FieldOfView>();
  ASSERT_NE(eyes, nullptr);
  const float radius = eyes->radius;
  PutChild({-9.6f, 0, -1.5f});  // in front of him, between him and the TV
  ASSERT_TRUE(w.RunUntil([&] { return father.isFollowingPlayer; }, 1));
  PutChild(kSideYard);
  ASSERT_TRUE(w.RunUntil(
      [&] {
        return Flat(father.transform().position() - Vec3{-9.5f, 0, -7.0f}) < 0.4f;
      },
      4))
      << "he never came to the pet door";
  w.RunFor(1.0);
  const Vec3 at = father.transform().position();
  EXPECT_GT(at.x, -9.8f) << "he went through the pet door";
  EXPECT_TRUE(father.isFollowingPlayer);
  EXPECT_FALSE(father.hasCaughtPlayer);
  EXPECT_LT(father.transform().forward().x, -0.9f) << "he does not look at the child in the side yard";
  EXPECT_TRUE(eyes->canSeePlayer);
  EXPECT_TRUE(father.agentAnimator->GetBool("Run"));
  EXPECT_EQ(father.agentAnimator->GetCurrentStateName(), "Idle") << "he runs on the spot";

  PutChild({-21.5f, 0, -7.0f});  // out of his doubled view, still in his sight
  ASSERT_TRUE(w.RunUntil([&] { return !father.isFollowingPlayer; }, 1)) << "no give-up";
  EXPECT_FALSE(father.hasCaughtPlayer);
  EXPECT_FLOAT_EQ(eyes->radius, radius);
}

// A parent who stops while his routine still says he walks (it looks again only once a second) stands idle at
// once, and walks again when he moves.
TEST_F(HouseFiguresTest, AParentWhoStopsStandsIdleAtOnce) {
  MotherHandler& mother = MotherHandler::Instance();
  Animator& animator = *mother.agentAnimator;
  mother.SetAnimationState(MotherHandler::MotherState::walking);
  ASSERT_TRUE(mother.agent->SetDestination(mother.originalPosition + Vec3{0, 0, -1.5f}));
  ASSERT_TRUE(w.RunUntil([&] { return animator.GetCurrentStateName() == "Walking"; }, 1)) << "she never walked";
  ASSERT_TRUE(w.RunUntil([&] { return Flat(mother.agent->velocity()) < 0.01f; }, 5)) << "she never stopped";
  w.RunFor(0.4);
  EXPECT_TRUE(animator.GetBool("Walk"));
  EXPECT_EQ(animator.GetCurrentStateName(), "Idle") << "she walks on the spot";
  ASSERT_TRUE(mother.agent->SetDestination(mother.originalPosition));
  EXPECT_TRUE(w.RunUntil([&] { return animator.GetCurrentStateName() == "Walking"; }, 1)) << "she slides back";
}

// Without dog food the dogs bark at the child for a while, then quieten; with it they eat, and then stay calm.
TEST_F(HouseFiguresTest, TheDogsBarkAtTheChildAndEatTheFood) {
  const Vec3 byTheDogs = PositionOf("Dogs") + Vec3{-1.0f, 0, -0.2f};
  EXPECT_EQ(DogStates(), (std::vector<std::string>{"Idle", "Idle"}));
  PutChild(byTheDogs);
  ASSERT_TRUE(FatherHandler::Instance().isFollowingPlayer) << "no alarm";
  w.RunFor(0.5);
  EXPECT_EQ(DogStates(), (std::vector<std::string>{"Bark", "Bark"}));
  PutChild({15.0f, 0, 2.0f});  // away again, before the Father comes
  w.RunFor(DogHandler::kBarkSeconds);
  EXPECT_EQ(DogStates(), (std::vector<std::string>{"Idle", "Idle"}));

  Object("DogFood").GetComponent<SimpleInventoryObject>()->PickObject();
  ASSERT_TRUE(Inventory::Instance().ContainsItem(InventoryItemName::DogFood));
  PutChild(byTheDogs);
  w.RunFor(0.5);
  EXPECT_FALSE(Inventory::Instance().ContainsItem(InventoryItemName::DogFood));
  EXPECT_EQ(DogStates(), (std::vector<std::string>{"Eat", "Eat"}));
  w.RunFor(7);
  EXPECT_EQ(DogStates(), (std::vector<std::string>{"Calm", "Calm"}));
}

}  // namespace
