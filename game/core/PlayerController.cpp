/*
 * Stores the flag and applies its settings in one static call. Instance() may create a bare
 * component with no references, so each one is tested before use.
 */
#include "game/core/PlayerController.h"

#include "engine/content/Reflect.h"

bool PlayerController::IsStealth() { return Instance().isStealth; }

void PlayerController::SetIsStealth(bool value) {
  PlayerController& player = Instance();
  player.isStealth = value;
  if (player.thirdPersonCamera && player.thirdPersonCamera->cameraStateList &&
      !player.thirdPersonCamera->cameraStateList->states.empty()) {
    player.thirdPersonCamera->cameraStateList->states[0].height = value ? 1.6f : 1.0f;
  }
  // True is the running state: louder steps and twice the speed, which UIHandler labels "Run: on".
  if (player.footsteps) player.footsteps->volume = value ? 1.0f : 0.2f;
  if (player.controller) player.controller->runningSpeed = value ? 2.6f : 1.3f;
}

SNEAK_REFLECT(PlayerController, [](auto& r) {
  r.Field("thirdPersonCamera", &PlayerController::thirdPersonCamera);
  r.Field("controller", &PlayerController::controller);
  r.Field("footsteps", &PlayerController::footsteps);
  r.Field("isStealth", &PlayerController::isStealth);
});
