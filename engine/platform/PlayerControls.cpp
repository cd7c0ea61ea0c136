#include "engine/platform/PlayerControls.h"

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchControlGroup.h"

namespace engine::platform {

namespace {
Vec2 DeadZoned(Vec2 v, float zone) {
  const float len = glm::length(v);
  if (len <= zone) return {0, 0};
  return v / len * std::min(1.0f, (len - zone) / (1 - zone));
}

// The on-screen controls stand for all of the player's controls: while the game has taken every group of them
// away (a close-up view of a puzzle), the keys, the pad and the mouse neither walk nor look either.
// The groups and the characters come from the World's lists of them, so a frame costs nothing per scene object.
bool ControlsTakenAway(World& world) {
  bool anyGroup = false, anyShown = false;
  world.ForEachObjectOfType<ui::TouchControlGroup>(
      [&](ui::TouchControlGroup& g) {
        anyGroup = true;
        anyShown = anyShown || g.gameObject().activeInHierarchy();
      },
      /*includeInactive=*/true);
  return anyGroup && !anyShown;
}
}  // namespace

PlayerControls::PlayerControls(World& world) : world_(world) {
  // Made now, not in the middle of a frame.
  InputSystem::Of(world);
  ui::EventSystem::Of(world);
  const float setting =
      content::Settings::Get().GetFloat("lookDegreesPerScreenWidth", kDefaultLookDegreesPerScreenWidth);
  if (setting > 0) lookDegreesPerScreenWidth = setting;
}

void PlayerControls::BeginFrame() {
  InputSystem& input = InputSystem::Of(world_);
  const bool takenAway = ControlsTakenAway(world_);
  const Vec2 move = takenAway ? Vec2{0, 0} : input.GetMove();
  world_.ForEachObjectOfType<CharacterController>([&](CharacterController& c) { c.SetMoveInput(move); });
  if (takenAway) return;

  const float degreesPerPixel = lookDegreesPerScreenWidth / static_cast<float>(ui::Screen::Of(world_).width());
  Vec2 look = input.GetVirtualAxis("Look") * degreesPerPixel;
  const Vec2 stick =
      DeadZoned({input.GetAxis(GamepadAxis::RightX), input.GetAxis(GamepadAxis::RightY)}, input.stickDeadZone);
  look += stick * stickDegreesPerSecond * world_.time().deltaTime();
  if (input.cursorLockState() == CursorLockMode::Locked) look += input.mouseDelta() * degreesPerPixel;
  // A finger (or the mouse) dragged over the game itself, not over a control, looks around too.
  ui::EventSystem& events = ui::EventSystem::Of(world_);
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::Moved && !events.IsPointerOverGameObject(t.fingerId)) {
      look += t.deltaPosition * degreesPerPixel;
    }
  }
  if (look == Vec2{0, 0}) return;
  world_.ForEachObjectOfType<ThirdPersonCamera>([&](ThirdPersonCamera& cam) { cam.SetLookInput(look); });
}

}  // namespace engine::platform
