#pragma once

#include <memory>

#include "engine/audio/Footsteps.h"
#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

// The child. Holds the stealth flag and applies it to the camera, the footsteps and the running speed.
class PlayerController : public Singleton<PlayerController> {
  SNEAK_COMPONENT(PlayerController)
 public:
  // Its camera states: state 0 is the one the stealth switch raises and lowers.
  engine::Ref<engine::ThirdPersonCamera> thirdPersonCamera;
  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::Footsteps> footsteps;
  bool isStealth = false;

  // The scene instance's flag. Setting it: camera height 1.6 or 1.0, footstep volume 1.0 or 0.2, running
  // speed 2.6 or 1.3.
  static bool IsStealth();
  static void SetIsStealth(bool value);
};
