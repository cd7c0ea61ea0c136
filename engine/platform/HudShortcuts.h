#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {
class SceneObject;
}

namespace engine::platform {

// A keyboard or gamepad shortcut for a HUD control: any of the keys or buttons presses the first of the named
// controls that is on screen. The names are the HUD objects' names in the scenes.
struct Shortcut {
  std::vector<KeyCode> keys;
  std::vector<GamepadButton> buttons;
  std::vector<std::string> controls;
};

// E (or the gamepad's A) presses the hand button while it is offered; Esc (or Start) presses pause, or resume
// while the pause panel shows.
std::vector<Shortcut> DefaultShortcuts();

// Presses HUD controls from the keyboard and the gamepad, the way a finger would: a press and release at the
// control's centre, so a control that is hidden or covered by a panel is not pressed.
class HudShortcuts final : public WorldSystem {
 public:
  explicit HudShortcuts(World& world);
  // Made once per World; the platform calls it when it starts.
  static HudShortcuts& Install(World& world) { return world.GetSystem<HudShortcuts>(); }
  int order() const override { return 110; }  // after the input system and the UI have read this frame
  void BeginFrame() override;

  std::vector<Shortcut> shortcuts = DefaultShortcuts();

 private:
  World& world_;
};

// A UI control a player can see, by object name: active, laid out on a canvas, and not covered at its centre
// by another control. Null otherwise; `center` receives its centre in screen pixels.
SceneObject* FindShownControl(World& world, std::string_view name, Vec2* center = nullptr);

// Presses a shown control the way a finger does (down and up at its centre), through the event system.
// False when no such control is on screen.
bool PressShownControl(World& world, std::string_view name);

}  // namespace engine::platform
