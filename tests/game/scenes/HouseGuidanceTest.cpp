// What helps a new player along in the real house: a tap on the object the dot is on uses it, the objectives'
// markers point from the screen's edge and go for good with their items, and the camera keeps out of the walls.

#include "HouseFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/MotherHandler.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/SimpleInventoryObject.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/HintMarker.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

class HouseGuidanceTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    Load("House");
    SkipOpeningCutscene();
  }
  World& world() { return w.world(); }
  bool HandShown() { return Object("InteractBtn").activeInHierarchy(); }
  // A finger's tap (down, and up a frame later without moving) where the point appears on the screen.
  void TapAt(Vec3 point) {
    const Vec2 size = ui::Screen::Of(world()).size();
    const Vec3 s = PlayerCamera().WorldToScreenPoint(point, size);
    ASSERT_GT(s.z, 0) << "behind the camera";
    auto& input = InputSystem::Of(world());
    input.TouchBegin(7, {s.x, s.y});
    w.Step();
    input.TouchEnd(7, {s.x, s.y});
    w.Step();
    w.Step();
  }
  bool Holds(InventoryItemName item) { return Inventory::Instance().ContainsItem(item); }
  void PutChild(Vec3 at) {
    Object("Player").GetComponent<CharacterController>()->Teleport(at);
    w.Step();
  }
};

// The dot turns green over the notepad: tapping the notepad takes it, as the hand button would. A tap on the
// notepad while the dot rests on the laptop beside it does not (nor does it open the laptop).
TEST_F(HouseGuidanceTest, ATapOnTheObjectTheDotIsOnUsesIt) {
  const Vec3 notepad = PositionOf("NotepadKidsRoom");
  LookFrom(notepad + Vec3{0.2f, 0.9f, 1.2f}, PositionOf("Laptop"));
  w.Step();
  ASSERT_TRUE(HandShown());  // on offer for the laptop
  TapAt(notepad);
  EXPECT_FALSE(Holds(InventoryItemName::NotepadKidsRoom));
  EXPECT_FALSE(Object("LaptopScreen").activeInHierarchy());

  LookFrom(notepad + Vec3{0.2f, 0.9f, 1.2f}, notepad);
  w.Step();
  ASSERT_TRUE(HandShown());
  TapAt(notepad);
  EXPECT_TRUE(Holds(InventoryItemName::NotepadKidsRoom));
  EXPECT_FALSE(Object("NotepadKidsRoom").activeInHierarchy());
  EXPECT_FALSE(HandShown());
}

// The first hint lights the notepad and the padlock. Looking away from them, their arrows stand at the screen's
// edge; taken, the notepad's marker goes, and it stays gone when the hint panel later draws that hint again.
TEST_F(HouseGuidanceTest, MarkersPointFromTheEdgeAndATakenItemsMarkerStaysGone) {
  ASSERT_TRUE(Object("HintMarker0").activeSelf());
  auto* notepadMarker = Object("HintMarker0").GetComponent<HintMarker>();
  ASSERT_NE(notepadMarker, nullptr);
  const Vec3 eye = PositionOf("HintMarker0") + Vec3{0, 0.2f, 1.0f};
  LookFrom(eye, PositionOf("HintMarker0"));
  w.Step();
  EXPECT_FALSE(Object("HintMarker0Arrow").activeSelf());  // in view
  LookFrom(eye, eye + Vec3{0, 0, 3});                     // turned round
  w.Step();
  EXPECT_TRUE(Object("HintMarker0Arrow").activeSelf());
  EXPECT_TRUE(Object("HintMarker0bArrow").activeSelf());
  EXPECT_NE(ui::ReadText(world(), "HintMarker0ArrowText").find("Notepad"), std::string::npos);
  EXPECT_NE(ui::ReadText(world(), "HintMarker0bArrowText").find("Padlock"), std::string::npos);

  auto* item = Object("NotepadKidsRoom").GetComponent<SimpleInventoryObject>();
  item->Interact();
  ASSERT_TRUE(ui::Click(world(), "InteractBtn"));
  w.Step();
  EXPECT_FALSE(Object("HintMarker0").activeSelf());
  EXPECT_FALSE(Object("HintMarker0Arrow").activeSelf());
  EXPECT_TRUE(Object("HintMarker0b").activeSelf());  // the padlock is still to be opened

  // Every other hint done: the random phase can only draw hint 0 (not completed), again and again.
  HintHandler& hints = HintHandler::Instance();
  for (size_t i = 1; i < hints.hints.size(); ++i) {
    hints.hints[i].isComplete = true;
    hints.hints[i].repeat = false;
  }
  for (int i = 0; i < static_cast<int>(hints.hints.size()) + 3; ++i) {
    hints.ShowHint();
    w.Step();
    EXPECT_FALSE(Object("HintMarker0").activeSelf()) << "call " << i;
    EXPECT_FALSE(Object("HintMarker0Arrow").activeSelf()) << "call " << i;
  }
  EXPECT_NE(ui::ReadText(world(), "HintText").find("padlock"), std::string::npos);
  EXPECT_TRUE(Object("HintMarker0b").activeSelf());
}

// The child backs into a corner of the kids' room: wherever the view turns, the camera stays inside the room, with
// nothing between it and the child.
TEST_F(HouseGuidanceTest, TheCameraStaysInsideTheRoomWhicheverWayItTurns) {
  auto& controller = *Object("Player").GetComponent<CharacterController>();
  controller.Teleport({-9.55f, 0, 2.45f});
  w.StepFrames(5);
  ASSERT_LT(glm::length(Object("Player").transform().position() - Vec3{-9.55f, 0, 2.45f}), 0.1f);
  auto* rig = Object("Main Camera").GetComponent<ThirdPersonCamera>();
  auto& physics = world().GetSystem<PhysicsWorld>();
  for (int step = 0; step < 72; ++step) {
    rig->SetLookInput({5, 0});
    w.Step();
    const Vec3 eye = Object("Main Camera").transform().position();
    EXPECT_GT(eye.x, -9.9f) << step;  // the face of the room's west wall  // the face of the room's west wall
    EXPECT_GT(eye.z, 2.1f) << step;   // and of its south wall
    const Vec3 head = Object("Player").transform().position() + Vec3{0, 1.0f, 0};
    const float length = glm::length(eye - head);
    if (length > 0.01f) {
      EXPECT_FALSE(
          physics.Raycast(head, (eye - head) / length, length, rig->cullingLayers, QueryTriggerInteraction::Ignore))
          << step;
    }
  }
}

// The whole of a chase in the real house: the Father at the TV sees the child, runs; the child is gone beyond the
// doubled sphere at the next look, so he gives up, walks back and sits down to the TV; seen again, he runs again
// (the agent left stopped by the walk back moves) and catches.
TEST_F(HouseGuidanceTest, AChaseAGiveUpTheWalkBackToTheTVAndASecondChaseThatCatches) {
  FatherHandler& father = FatherHandler::Instance();
  auto* eyes = Object("Father").GetComponentInChildren<FieldOfView>();
  ASSERT_NE(eyes, nullptr);
  const float radius = eyes->radius;
  const Vec3 inSight{-9.6f, 0, -1.5f};  // in front of him, 2.6 m away, between him and the TV wall
  const Vec3 farAway{6.0f, 0, -6.0f};   // the garage, 13 m off
  PutChild(inSight);
  ASSERT_TRUE(w.RunUntil([&] { return father.isFollowingPlayer; }, 1));
  EXPECT_FLOAT_EQ(eyes->radius, 2 * radius);
  EXPECT_TRUE(father.alertMark->activeInHierarchy());  // the "!" over his head
  PutChild(farAway);
  ASSERT_TRUE(w.RunUntil([&] { return !father.isFollowingPlayer; }, 1)) << "no give-up";
  EXPECT_FALSE(father.hasCaughtPlayer);
  EXPECT_FLOAT_EQ(eyes->radius, radius);
  const Vec3 tvSpot{-7.5f, 0, -3.0f};
  ASSERT_TRUE(w.RunUntil(
      [&] {
        // Back on the very spot he sat on before, not a step beside it.
        const Vec3 at = father.transform().position();
        return glm::length(Vec2{at.x - tvSpot.x, at.z - tvSpot.z}) < 0.05f && father.agent->isStopped &&
               father.State->text() == "Father is Watching TV";
      },
      20))
      << "he never sat down again on his spot; he is at " << father.transform().position().x << ", "
      << father.transform().position().y << ", " << father.transform().position().z;
  EXPECT_FALSE(father.isFollowingPlayer);

  const Vec3 seated = father.transform().position();
  PutChild(inSight);
  ASSERT_TRUE(w.RunUntil([&] { return father.isFollowingPlayer; }, 1));
  ASSERT_TRUE(w.RunUntil([&] { return father.hasCaughtPlayer; }, 3)) << "the second chase never caught";
  EXPECT_GT(glm::length(father.transform().position() - seated), 0.3f);  // he ran to the child
}

// The Mother at the sink sees the child, runs, loses the child and gives up: she walks back to the very spot she
// washed on (not to arm's length from the sink), faces the sink and washes again.
TEST_F(HouseGuidanceTest, TheMotherGoesBackToHerSpotAtTheSinkAfterAGiveUp) {
  MotherHandler& mother = MotherHandler::Instance();
  const Vec3 sinkSpot = mother.transform().position();
  const Vec3 ahead = mother.transform().rotation() * Vec3{0, 0, 1};
  PutChild(sinkSpot + 0.9f * Vec3{ahead.x, 0, ahead.z});  // between her and the sink
  ASSERT_TRUE(w.RunUntil([&] { return mother.isFollowingPlayer; }, 1));
  PutChild({-9.0f, 0, 2.5f});  // the kids' room, far off
  ASSERT_TRUE(w.RunUntil([&] { return !mother.isFollowingPlayer; }, 1)) << "no give-up";
  ASSERT_TRUE(w.RunUntil(
      [&] {
        const Vec3 at = mother.transform().position();
        return glm::length(Vec2{at.x - sinkSpot.x, at.z - sinkSpot.z}) < 0.05f && mother.agent->isStopped;
      },
      20))
      << "she never got back to her spot; she is at " << mother.transform().position().x << ", "
      << mother.transform().position().z;
  EXPECT_FALSE(mother.hasCaughtPlayer);
}

}  // namespace
