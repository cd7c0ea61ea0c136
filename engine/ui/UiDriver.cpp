/*
 * Acts on UI objects by name, sending driver pointer events through the event system at the
 * object's screen centre. Click and Drag first find that centre, then test what a raycast there
 * hits, and only then send the events. Their result is that test's answer, not proof that a
 * handler ran.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine::ui {

bool ScreenCenterOf(World& world, std::string_view objectName, Vec2& out) {
  SceneObject* object = world.Find(objectName);
  if (!object || !object->activeInHierarchy()) return false;
  auto* rect = object->GetComponent<RectTransform>();
  if (!rect) return false;
  // Has to run before screenRect() is read, or the centre could come from an outdated layout.
  CanvasesInDrawOrder(world);  // fresh layout
  out = rect->screenRect().center();
  return true;
}

namespace {
bool HitsObject(World& world, Vec2 at, const SceneObject& target) {
  // Climbs through the parents, so hitting a label inside a button counts as hitting the button;
  // hitting nothing skips the loop.
  for (SceneObject* o = EventSystem::Of(world).Raycast(at).object; o; o = o->parent()) {
    if (o == &target) return true;
  }
  return false;
}
}  // namespace

bool Click(World& world, std::string_view objectName) {
  Vec2 at;
  if (!ScreenCenterOf(world, objectName, at)) return false;
  // Tested before the press, because handlers may hide or move the object. The events are sent
  // even when this is false, so whatever covers the target receives them.
  const bool reaches = HitsObject(world, at, *world.Find(objectName));
  EventSystem& events = EventSystem::Of(world);
  events.PointerDown(kDriverPointerId, at);
  events.PointerUp(kDriverPointerId, at);
  return reaches;
}

bool Drag(World& world, std::string_view objectName, Vec2 delta, int steps) {
  Vec2 at;
  if (!ScreenCenterOf(world, objectName, at)) return false;
  const bool reaches = HitsObject(world, at, *world.Find(objectName));
  EventSystem& events = EventSystem::Of(world);
  events.PointerDown(kDriverPointerId, at);
  if (steps < 1) steps = 1;
  // With a delta of 100 and 4 steps the moves land at 25, 50, 75 and 100. The float cast matters:
  // integer division would give 0 until the last step.
  for (int i = 1; i <= steps; ++i) events.PointerMove(kDriverPointerId, at + delta * (float(i) / steps));
  events.PointerUp(kDriverPointerId, at + delta);
  return reaches;
}

std::string ReadText(World& world, std::string_view objectName) {
  SceneObject* object = world.Find(objectName);
  if (!object) return "";
  Text* text = object->GetComponentInChildren<Text>(true);
  return text ? text->text() : "";
}

void TypeText(World& world, std::string_view utf8) { EventSystem::Of(world).TypeText(utf8); }

bool IsKeyboardShown(World& world) { return Screen::Of(world).keyboardVisible(); }

}  // namespace engine::ui
