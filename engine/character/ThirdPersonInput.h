#pragma once

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Feeds the player's input to the character and its camera each frame: the combined "Move" (keys, left
// stick, on-screen joystick) to the controller, and the look input to the camera rig. Drags (the on-screen
// look area, a locked mouse) are already per frame and turn the camera by `dragDegreesPerUnit` each; the
// right stick is a rate, full deflection turning `stickDegreesPerSecond`.
class ThirdPersonInput final : public Component {
  SNEAK_COMPONENT(ThirdPersonInput)
 public:
  Ref<CharacterController> controller;
  Ref<ThirdPersonCamera> cameraRig;
  float stickDegreesPerSecond = 180;
  float dragDegreesPerUnit = 0.25f;

  void Update() override;
  void OnDisable() override;
};

}  // namespace engine
