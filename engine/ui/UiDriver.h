#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::ui {

// Drives the UI the way a player does, for tests, scripted playthroughs and bots: every action goes through
// the event system's hit testing, so a control hidden behind a panel cannot be clicked.

// Pointer id the driver uses (a finger no real touch screen reports).
inline constexpr int kDriverPointerId = 90;

// Screen centre of the named active object's rect, if it has one.
bool ScreenCenterOf(World& world, std::string_view objectName, Vec2& out);
// Taps the centre of the named object. True when the press reached that object or something inside it.
bool Click(World& world, std::string_view objectName);
// Presses at `from` (the named object's centre), moves by `delta` in `steps` moves, releases.
bool Drag(World& world, std::string_view objectName, Vec2 delta, int steps = 4);
// The text of the named object's label (itself or its first Text below), or "" if it has none.
std::string ReadText(World& world, std::string_view objectName);
// The named active object's component of type T (Button, Slider, InputField...), or nullptr.
template <class T>
T* FindControl(World& world, std::string_view objectName) {
  SceneObject* object = world.Find(objectName);
  return object ? object->GetComponent<T>() : nullptr;
}
// Types into the focused input field ('\n' submits).
void TypeText(World& world, std::string_view utf8);
bool IsKeyboardShown(World& world);

}  // namespace engine::ui
