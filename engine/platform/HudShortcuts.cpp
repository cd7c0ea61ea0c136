#include "engine/platform/HudShortcuts.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::platform {

namespace {
// The pointer id shortcut presses use, apart from every finger and the mouse.
constexpr int kShortcutPointer = 9000;

bool IsSelfOrDescendant(const SceneObject* object, const SceneObject* ancestor) {
  for (const SceneObject* o = object; o; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}
}  // namespace

std::vector<Shortcut> DefaultShortcuts() {
  return {
      {{KeyCode::E}, {GamepadButton::South}, {"InteractBtn", "InteractHandBtn", "interactHandBtn", "HandBtn"}},
      // On the pause panel the pause button is covered, and the same key resumes; over a full-screen ad
      // everything is covered but the ad's close button.
      {{KeyCode::Escape},
       {GamepadButton::Start},
       {"PauseBtn", "PauseButton", "Pause", "ResumeBtn", "ResumeButton", "AdCloseBtn"}},
  };
}

HudShortcuts::HudShortcuts(World& world) : world_(world) {
  // Made now, not in the middle of a frame.
  InputSystem::Of(world);
  ui::EventSystem::Of(world);
}

void HudShortcuts::BeginFrame() {
  InputSystem& input = InputSystem::Of(world_);
  // Typing into a text field is not a shortcut.
  if (ui::EventSystem::Of(world_).focusedField()) return;
  for (const Shortcut& s : shortcuts) {
    bool pressed = false;
    for (KeyCode k : s.keys) pressed = pressed || input.GetKeyDown(k);
    for (GamepadButton b : s.buttons) pressed = pressed || input.GetButtonDown(b);
    if (!pressed) continue;
    for (const std::string& name : s.controls) {
      if (PressShownControl(world_, name)) break;
    }
  }
}

SceneObject* FindShownControl(World& world, std::string_view name, Vec2* center) {
  ui::EventSystem& events = ui::EventSystem::Of(world);
  for (ui::Canvas* canvas : ui::CanvasesInDrawOrder(world)) {
    for (const ui::UiElement& e : canvas->elements()) {
      if (!e.object || e.object->name() != name || e.alpha <= 0.01f) continue;
      const Vec2 c = e.rect.center();
      const ui::UiHit hit = events.Raycast(c);
      if (!hit || !IsSelfOrDescendant(hit.object, e.object)) continue;
      if (center) *center = c;
      return e.object;
    }
  }
  return nullptr;
}

bool PressShownControl(World& world, std::string_view name) {
  Vec2 c;
  if (!FindShownControl(world, name, &c)) return false;
  ui::EventSystem& events = ui::EventSystem::Of(world);
  events.PointerDown(kShortcutPointer, c);
  events.PointerUp(kShortcutPointer, c);
  return true;
}

}  // namespace engine::platform
