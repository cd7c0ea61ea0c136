#pragma once

#include "engine/character/ThirdPersonCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A classic level's own bridge to the HUD and the camera: its finish, its props and its timeline call these
// from scene events. The level is built from a resource, so it finds the scene's HUD when it wakes.
class LevelHandler : public engine::Component {
  SNEAK_COMPONENT(LevelHandler)
 public:
  engine::Ref<engine::SceneObject> player;  // for the level designer's reference; code does not use it
  engine::Ref<engine::SceneObject> gamePlayHUD;
  engine::Ref<engine::ThirdPersonCamera> thirdPersonCamera;  // may be empty

  void Awake() override;

  void HideShowGamePlayHUD(bool state);
  void LevelComplete();
  void ClickSound();
  // Turns the camera to look along `xValue` degrees, 0.35 s (game time) from now.
  void SetCameraXvalues(float xValue);

 private:
  engine::Routine TurnCameraLater(float xValue);
};
