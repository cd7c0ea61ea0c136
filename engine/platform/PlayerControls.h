#pragma once

#include "engine/core/World.h"

namespace engine::platform {

// Feeds the player's character and camera from the input system each frame: the movement (WASD, the arrows,
// the pad's left stick, the on-screen "Move" joystick) becomes the character controller's stick, and the look
// input becomes degrees for the third-person camera: the on-screen "Look" area and a mouse or finger dragged
// over the game (not over a control) turn it by their movement, the pad's right stick at a steady speed.
// While the scene has switched off every on-screen control group, nothing walks or looks.
class PlayerControls final : public WorldSystem {
 public:
  explicit PlayerControls(World& world);
  static PlayerControls& Install(World& world) { return world.GetSystem<PlayerControls>(); }
  int order() const override { return 120; }  // after the input system and the UI's touch controls
  void BeginFrame() override;

  // A drag (the on-screen look area, a finger or the mouse over the game, a locked mouse) from one side of the
  // screen to the other turns the view this far, whatever the window's width. The setting
  // "lookDegreesPerScreenWidth" changes it.
  float lookDegreesPerScreenWidth = kDefaultLookDegreesPerScreenWidth;
  float stickDegreesPerSecond = 150;  // the right stick, fully pushed
  static constexpr float kDefaultLookDegreesPerScreenWidth = 180;

 private:
  World& world_;
};

}  // namespace engine::platform
