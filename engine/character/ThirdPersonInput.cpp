/*
 * Passes each frame's move input to the controller and look input, converted to degrees, to the
 * camera rig; either may be unset.
 */
#include "engine/character/ThirdPersonInput.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

void ThirdPersonInput::Update() {
  InputSystem& input = InputSystem::Of(world());
  if (controller) controller->SetMoveInput(input.GetMove());
  if (!cameraRig) return;
  const Vec2 stick{input.GetAxis(GamepadAxis::RightX), input.GetAxis(GamepadAxis::RightY)};
  const Vec2 look = input.GetLook();
  // The look value is taken to include the right stick, so subtracting it leaves the drags, which
  // must not be scaled by time.
  const Vec2 drag = look - stick;
  const float dt = Time::Get().unscaledDeltaTime();
  // At the defaults, a drag of 8 adds 2 degrees.
  const Vec2 degrees = drag * dragDegreesPerUnit + stick * stickDegreesPerSecond * dt;
  if (degrees != Vec2(0)) cameraRig->SetLookInput(degrees);
}

// The controller keeps the last stick it was given and would walk on without this.
void ThirdPersonInput::OnDisable() {
  if (controller) controller->SetMoveInput(Vec2(0));
}

SNEAK_REFLECT(ThirdPersonInput, [](auto& r) {
  r.Field("controller", &ThirdPersonInput::controller);
  r.Field("cameraRig", &ThirdPersonInput::cameraRig);
  r.Field("stickDegreesPerSecond", &ThirdPersonInput::stickDegreesPerSecond);
  r.Field("dragDegreesPerUnit", &ThirdPersonInput::dragDegreesPerUnit);
});

}  // namespace engine
