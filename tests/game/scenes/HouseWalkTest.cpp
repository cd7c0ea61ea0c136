#include "HouseFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/PlayerControls.h"
#include "engine/ui/UiDriver.h"
#include "game/core/UIHandler.h"
#include "game/interaction/SimpleInteractableObj.h"
#include "game/puzzles/ControlPanel.h"
#include "game/puzzles/PadlockController.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The child walks the house the way a player with a stick would: along a navmesh route, pushing the stick
// relative to where the camera looks.
class HouseWalkTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    Load("House");
    SkipOpeningCutscene();
    player = &Object("Player");
    controller = player->GetComponent<CharacterController>();
    engine::platform::PlayerControls::Install(w.world());  // the stick reaches the child as in the game
  }

  // Walks to `target` (within `tolerance` on the ground plane); false if it takes longer than `seconds`.
  bool WalkTo(Vec3 target, float tolerance = 0.4f, double seconds = 30) {
    InputSystem& input = InputSystem::Of(w.world());
    NavMesh* nav = w->GetSystem<NavMeshSystem>().navMesh();
    std::vector<Vec3> path;
    double planned = -1;
    for (double t = 0; t < seconds; t += sneak::test::TestWorld::kFrame) {
      const Vec3 p = player->transform().position();
      if (glm::length(Flat(target - p)) <= tolerance) {
        input.SetGamepadAxis(GamepadAxis::LeftX, 0);
        input.SetGamepadAxis(GamepadAxis::LeftY, 0);
        w.StepFrames(5);
        return true;
      }
      if (planned < 0 || t - planned >= 1) {
        planned = t;
        path = nav ? nav->CalculatePath(p, target) : std::vector<Vec3>{};
        if (path.empty()) path = {target};
      }
      while (path.size() > 1 && glm::length(Flat(path.front() - p)) < 0.3f) path.erase(path.begin());
      const Vec3 d = glm::normalize(Flat(path.front() - p) + Vec3{1e-6f, 0, 0});
      const Vec3 forward = glm::normalize(Flat(Object("Main Camera").transform().forward()) + Vec3{0, 0, 1e-6f});
      const Vec3 right{forward.z, 0, -forward.x};
      input.SetGamepadAxis(GamepadAxis::LeftX, glm::dot(d, right));
      input.SetGamepadAxis(GamepadAxis::LeftY, glm::dot(d, forward));
      w.Step();
    }
    input.SetGamepadAxis(GamepadAxis::LeftX, 0);
    input.SetGamepadAxis(GamepadAxis::LeftY, 0);
    return false;
  }

  // What the look ray does when it rests on the object, then a press of the hand button.
  void UseWithHandButton(const std::string& name) {
    auto* interactable = Object(name).GetComponent<SimpleInteractableObj>();
    ASSERT_NE(interactable, nullptr) << name;
    interactable->Interact();
    w.Step();
    ASSERT_TRUE(ui::Click(w.world(), "InteractBtn")) << name;
    w.RunFor(0.6);  // doors swing for half a second
  }

  std::string Where() {
    const Vec3 p = player->transform().position();
    return "the child stands at " + std::to_string(p.x) + ", " + std::to_string(p.z);
  }

  SceneObject* player = nullptr;
  CharacterController* controller = nullptr;
};

TEST_F(HouseWalkTest, TheLockedRoomKeepsTheChildIn) {
  EXPECT_FALSE(WalkTo({-1, 0, 5}, 0.4f, 6)) << Where();
  EXPECT_LT(player->transform().position().x, -4.0f);
}

// A close-up view takes the on-screen controls away; on a desktop the keys and the pad must not walk the child
// off behind it either.
TEST_F(HouseWalkTest, NothingWalksWhileAViewHasTakenTheControlsAway) {
  auto* hud = Object("HUD").GetComponent<UIHandler>();
  ASSERT_NE(hud, nullptr);
  hud->HideControlsForView();
  const Vec3 before = player->transform().position();
  EXPECT_FALSE(WalkTo(before + Vec3{0, 0, 1.5f}, 0.3f, 1.5)) << Where();
  EXPECT_LT(glm::length(Flat(player->transform().position() - before)), 0.01f) << Where();
  hud->ShowControlsAfterView();
  EXPECT_TRUE(WalkTo(before + Vec3{0, 0, 1.5f}, 0.3f, 5)) << Where();
}

TEST_F(HouseWalkTest, AWalkFromTheKidsRoomReachesTheFinish) {
  // The padlock's code, as the notepad tells it: the door opens once the lock has.
  auto* padlock = Object("Padlock").GetComponent<PadlockSystem::PadlockController>();
  ASSERT_NE(padlock, nullptr);
  padlock->playerCombi = padlock->yourCombination;
  padlock->CheckCombination();
  w.RunFor(PadlockSystem::PadlockController::kOpenSeconds + 0.7);
  ASSERT_TRUE(WalkTo({-1, 0, 5})) << Where();
  UseWithHandButton("KitchenDoor");
  ASSERT_TRUE(WalkTo({9.0f, 0, 5.0f})) << Where();
  // The control panel's PIN unlocks the back door and the gate; the child opens them.
  auto* panel = Object("ControlPanel").GetComponent<ControlPanel>();
  ASSERT_NE(panel, nullptr);
  panel->inputField->SetText(panel->pin);
  panel->CheckPin();
  UseWithHandButton("BackDoor");
  UseWithHandButton("GardenGate");
  ASSERT_TRUE(WalkTo({13, 0, 5})) << Where();
  EXPECT_TRUE(Object("FinalDestination1").activeSelf());
  EXPECT_FALSE(Object("FinalDestination2").activeSelf());
  ASSERT_TRUE(WalkTo(PositionOf("FinalDestination1"), 0.3f)) << Where();
  w.StepFrames(3);
  EXPECT_FALSE(Object("FinalDestination1").activeSelf());  // reached: the next marker shows
  ASSERT_TRUE(WalkTo(PositionOf("FinalDestination2"), 0.3f)) << Where();
  w.StepFrames(3);
  EXPECT_FALSE(Object("FinalDestination2").activeSelf());
  EXPECT_TRUE(Object("FinishMarker").activeSelf());
  EXPECT_FALSE(Object("LevelCompletePanel").activeSelf());
  ASSERT_TRUE(WalkTo(PositionOf("FinishLine"), 0.5f)) << Where();
  w.StepFrames(3);
  EXPECT_EQ(ui::ReadText(w.world(), "InfoText"), "Finished");
  EXPECT_TRUE(Object("LevelCompletePanel").activeSelf());
  EXPECT_EQ(ui::ReadText(w.world(), "CompleteTitle"), "Level Complete");
}

}  // namespace
