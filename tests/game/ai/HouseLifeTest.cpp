/*
 * Checks the parts of the house that set the parents in motion or share it with them: the dogs, a
 * door, the doorbell and simple walking figures. SetUp supplies a floor, an inventory, hints and a
 * message line, and the tests add what they need, let simulated time pass and check the outcome.
 * The dog test loads a fresh scene for each case and therefore fetches its objects again.
 * WalkerTest stands apart: it builds on HouseAiFixture directly and runs one agent per parameter
 * set.
 */
#include <gtest/gtest.h>

#include "HouseAiFixture.h"
#include "engine/character/CharacterController.h"
#include "game/ai/DogHandler.h"
#include "game/ai/Doorbell.h"
#include "game/ai/NavMeshAgentControllerLevel.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"

namespace sneak::test {
namespace {

using engine::Vec3;

std::shared_ptr<InventoryItem> DogFood() {
  return std::make_shared<InventoryItem>(InventoryItem{"Dog food", InventoryItemName::DogFood, "DogFood"});
}

class HouseLifeTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    inventory = &Make("Inventory").AddComponent<Inventory>();
    hints = &Make("Hints").AddComponent<HintHandler>();
    // The doorbell test reads hints[2], so the list must have at least three entries before a bell
    // rings.
    hints->hints.resize(7);
    info = &Make("Info").AddComponent<ShortTermInfo>();
    info->infoText = &info->gameObject().AddComponent<engine::ui::Text>();
  }

  // The dogs' alarm volume, 2 m wide, at (0, 1, 5), with their animator.
  DogHandler& BuildDogs() {
    engine::SceneObject& dogs = Make("Dogs");
    dogs.SetLayer(kTrigger);
    dogs.transform().SetPosition({0, 1, 5});
    auto& volume = dogs.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // Centred on (0, 1, 5), the volume spans z from 4 to 6 and y from 0 to 2. The visitor's start
    // at z = -2 is well outside it, and the teleport to (0, 0.2, 5) lands inside.
    volume.size = {2, 2, 2};
    auto& animator = dogs.AddComponent<engine::Animator>();
    animator.SetController(
        ControllerFrom(R"({"layers": [{"name": "Base", "states": [{"name": "Alert"}, {"name": "Simple"}]}]})"));
    DogHandler& handler = dogs.AddComponent<DogHandler>();
    handler.dogfood = &Hidden("DogFood");
    return handler;
  }
  // Someone walking on their own feet, who may or may not be the child.
  engine::CharacterController& Walker(const std::string& name, bool isChild) {
    // Both kinds of visitor are on the player layer, so the layer alone cannot decide the alarm.
    // Only the PlayerController component marks the child.
    engine::SceneObject& o = Make(name);
    o.SetLayer(kPlayer);
    auto& controller = o.AddComponent<engine::CharacterController>();
    if (isChild) o.AddComponent<PlayerController>();
    controller.Teleport({0, 0, -2});
    return controller;
  }

  static std::shared_ptr<engine::AnimatorController> ControllerFrom(const char* text) {
    engine::AssetReader reader("Test.json");
    auto c = engine::AnimatorController::Parse(engine::content::Json::parse(text), "Test", reader);
    // A gtest ASSERT cannot be used in a function that returns a value, so a parse error is
    // recorded here and the null controller is still returned.
    EXPECT_TRUE(c) << reader.ErrorText();
    return c;
  }

  Inventory* inventory = nullptr;
  HintHandler* hints = nullptr;
};

// The child with no food raises the alarm. With one or two foods the dogs calm down and take
// exactly one, leaving none or one in the inventory. A visitor who is not the child causes
// neither: the dogs stay in "Alert" with their volume switched on, and no message appears.
TEST_F(HouseLifeTest, DogsCallTheFatherUnlessFedAndEatOneDogFood) {
  struct Case {
    int foods;
    bool child;
    bool alarm;
    bool fed;
  };
  for (Case c : {Case{0, true, true, false}, Case{1, true, false, true}, Case{2, true, false, true},
                 Case{0, false, false, false}}) {
    SCOPED_TRACE(c.foods);
    // Each case in a house of its own.
    w.AddScene("House", [this, c](engine::Scene& s) {
      building = &s;
      BuildFloor();
      BuildFather();
      BuildDogs();
      building = nullptr;
    });
    w.LoadNow("House");
    // The house scene contains no inventory or message line, so both are fetched through
    // Instance() again; the pointers from SetUp or the previous case belong to another scene.
    inventory = &Inventory::Instance();
    for (int i = 0; i < c.foods; ++i) inventory->AddItem(DogFood());
    info = &ShortTermInfo::Instance();
    info->infoText = &info->gameObject().AddComponent<engine::ui::Text>();
    FatherHandler& father = FatherHandler::Instance();
    DogHandler& dogs = *w->FindObjectOfType<DogHandler>();
    FieldOfView& cone = *father.gameObject().GetComponentInChildren<FieldOfView>();

    engine::CharacterController& visitor = Walker("Visitor", c.child);
    w.RunFor(0.1);
    visitor.Teleport({0, 0.2f, 5});
    w.RunFor(0.1);

    EXPECT_EQ(father.isFollowingPlayer, c.alarm);
    EXPECT_FLOAT_EQ(cone.radius, c.alarm ? 8.0f : 4.0f);  // the dogs send him with his own cone
    EXPECT_EQ(Message(), c.alarm ? "Your father is coming be aware." : c.fed ? "Dogs are now calm." : "");
    EXPECT_EQ(dogs.dogfood->activeSelf(), c.fed);
    EXPECT_EQ(dogs.GetComponent<engine::Collider>()->enabled(), !c.fed);
    EXPECT_EQ(dogs.GetComponent<engine::Animator>()->GetCurrentStateName(), c.fed ? "Simple" : "Alert");
    EXPECT_EQ(inventory->items.size(), static_cast<size_t>(c.fed ? c.foods - 1 : c.foods));
    if (c.fed) {
      EXPECT_TRUE(w.log().Contains("Visitor"));
    }
  }
}

// The Father sits facing the TV; a door 1 m in front of his eyes is in his door cone.
TEST_F(HouseLifeTest, ParentOpensAShutDoorAndItShutsTwoSecondsLater) {
  FatherHandler& father = BuildFather();
  FieldOfView& cone = *father.gameObject().GetComponentInChildren<FieldOfView>();
  struct Case {
    bool parentMayNotOpen;
  };
  // The order matters: the first case destroys its door at the end, so the second can put one in
  // the same place without the cone finding two. The second case leaves its door standing because
  // nothing follows it.
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.parentMayNotOpen);
    engine::SceneObject& doorObject = Make("Door");
    doorObject.SetLayer(kDoor);
    doorObject.transform().SetPosition({0, 1.5f, -9});
    doorObject.AddComponent<engine::BoxCollider>().size = {1, 2, 0.1f};
    auto& door = doorObject.AddComponent<SimpleDoubleAnimationObj>();
    door.isSimpleDoor = true;
    // Despite the field's name, true is the value that keeps parents out. The cone still detects
    // such a door, but it stays shut; with false it opens.
    door.canParentOpen = c.parentMayNotOpen;
    door.startPosition = door.endPosition = {0, 1.5f, -9};
    door.endRotation = engine::math::FromEuler({0, 80, 0});

    if (c.parentMayNotOpen) {
      ASSERT_TRUE(w.RunUntil([&] { return cone.specificScriptDetected; }, 0.5));
      w.RunFor(3);
      EXPECT_FALSE(door.isAtEnd);
      EXPECT_EQ(cone.simpleDoubleAnimationObj.Get(), &doorObject);
      continue;
    }
    ASSERT_TRUE(w.RunUntil([&] { return door.isAtEnd; }, 0.5));
    const double opened = w->time().time();
    EXPECT_TRUE(cone.specificScriptDetected);
    EXPECT_EQ(cone.simpleDoubleAnimationObj.Get(), &doorObject);
    // He turns his back on it: it shuts two seconds after it opened and stays shut.
    father.transform().SetRotation(engine::math::FromEuler({0, 0, 0}));
    ASSERT_TRUE(w.RunUntil([&] { return !door.isAtEnd; }, 3));
    EXPECT_NEAR(w->time().time() - opened, 2.0, 0.05);
    EXPECT_FALSE(cone.specificScriptDetected);
    w.RunFor(1);
    EXPECT_FALSE(door.isAtEnd);
    // Facing it again, the next look opens it once more.
    father.transform().SetRotation(engine::math::FromEuler({0, 180, 0}));
    ASSERT_TRUE(w.RunUntil([&] { return door.isAtEnd; }, 0.25));
    w.RunFor(2.5);
    w->Destroy(&doorObject);
    w.Step();
  }
}

TEST_F(HouseLifeTest, DoorbellRingsAndCompletesTheHintEvenWhenTheMotherIsBusy) {
  MotherHandler& mother = BuildMother();
  Doorbell& bell = Make("Doorbell").AddComponent<Doorbell>();
  w.Step();
  bell.DoorbellSound();
  EXPECT_EQ(mother.State->text(), "Mother is Checking Bell");
  EXPECT_TRUE(hints->hints[2].isComplete);
  EXPECT_NE(w->Find("Sound"), nullptr);
  // The first sound object has to be gone before the second ring, otherwise finding "Sound" again
  // would not prove that the busy Mother's bell rang. The hint is cleared below for the same
  // reason.
  ASSERT_TRUE(w.RunUntil([&] { return w->Find("Sound") == nullptr; }, 1));

  hints->hints[2].isComplete = false;
  mother.GoToFather();  // refused: she is at the door
  EXPECT_EQ(mother.State->text(), "Mother is Checking Bell");
  bell.DoorbellSound();
  EXPECT_TRUE(hints->hints[2].isComplete);
  EXPECT_NE(w->Find("Sound"), nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return !mother.isDoingSomething; }, 20));
  EXPECT_EQ(mother.doorBellCount, 1);  // one errand for two rings
}

struct WalkerCase {
  bool level;
  Vec3 destination;
  bool hasDestination;
  const char* moving;  // the state seen on the way, "" when it never walks
  const char* final;
};
class WalkerTest : public HouseAiFixture, public ::testing::WithParamInterface<WalkerCase> {};

TEST_P(WalkerTest, SitsWalksToItsDestinationAndStandsIdle) {
  const WalkerCase& c = GetParam();
  BuildFloor();
  engine::SceneObject& o = Make("Walker");
  o.transform().SetPosition({0, 0, 0});
  auto& agent = o.AddComponent<engine::NavMeshAgent>();
  agent.speed = 2;
  auto& animator = o.AddComponent<engine::Animator>();
  engine::AssetReader reader("Walker.json");
  animator.SetController(engine::AnimatorController::Parse(engine::content::Json::parse(R"({"layers": [{"name": "Base",
      "states": [{"name": "Idle"}, {"name": "sit"}, {"name": "walk"}, {"name": "Point"}]}]})"),
                                                           "Walker", reader));
  NavMeshAgentController& walker =
      c.level ? o.AddComponent<NavMeshAgentControllerLevel>() : o.AddComponent<NavMeshAgentController>();
  if (c.hasDestination) {
    walker.destination = &Make("Destination");
    walker.destination->transform().SetPosition(c.destination);
  }
  w.Step();
  // The test never assigns the agent, so the walker must have found the one on its own object by
  // now.
  EXPECT_EQ(walker.agent.Get(), &agent);
  std::string seen;
  float longestPass = 0;
  // The loop keeps the last state that is neither "Idle" nor "sit", and the highest normalized
  // time reached in such a state. A value above 1 means the clip ran past its full length; a walk
  // restarted each frame would stay near 0.
  for (int i = 0; i < 300; ++i) {
    if (animator.GetCurrentStateName() != "Idle" && animator.GetCurrentStateName() != "sit") {
      seen = animator.GetCurrentStateName();
      longestPass = std::max(longestPass, animator.GetCurrentNormalizedTime());
    }
    w.Step();
  }
  EXPECT_EQ(seen, c.moving);
  EXPECT_EQ(animator.GetCurrentStateName(), c.final);
  if (*c.moving) {
    EXPECT_GT(longestPass, 1.0f);  // the walk plays on rather than restarting each frame
  }
  if (c.hasDestination) {
    EXPECT_TRUE(agent.isStopped);
    EXPECT_LT(glm::length(o.transform().position() - c.destination), 0.2f);
  }
}

// The plain controller walks 4 m in "walk", while the level variant covers 3 m in "Point". A
// target 5 cm away is already within reach, so that figure goes to "Idle" without a walking state.
// With no destination the figure stays in "sit".
INSTANTIATE_TEST_SUITE_P(Walkers, WalkerTest,
                         ::testing::Values(WalkerCase{false, {0, 0, 4}, true, "walk", "Idle"},
                                           WalkerCase{true, {3, 0, 0}, true, "Point", "Idle"},
                                           WalkerCase{false, {0, 0, 0.05f}, true, "", "Idle"},
                                           WalkerCase{false, {0, 0, 0}, false, "", "sit"}));

}  // namespace
}  // namespace sneak::test
