/*
 * Binds a control to the one pointer that pressed it and passes that pointer's events on to the
 * derived control's hooks; other pointers are ignored until it lets go.
 */
#include "engine/ui/TouchControl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void TouchControl::OnPointerDown(const PointerEventData& data) {
  if (isHeld() || !GroupsAllowInteraction(gameObject())) return;  // one finger per control
  pointerId_ = data.pointerId;
  Pressed(data);
}

void TouchControl::OnDrag(const PointerEventData& data) {
  if (data.pointerId == pointerId_) Moved(data);
}

void TouchControl::OnPointerUp(const PointerEventData& data) {
  if (data.pointerId == pointerId_) Release();
}

void TouchControl::Release() {
  if (!isHeld()) return;
  // Cleared before the hook runs, so isHeld() is already false inside Released() and a nested
  // Release() does nothing.
  pointerId_ = kNoPointer;
  Released();
}

void TouchControl::OnEnable() { EventSystem::Of(world()).AddTouchControl(this); }

void TouchControl::OnDisable() {
  Release();
  Publish();  // a hidden control reads as idle at once
  EventSystem::Of(world()).RemoveTouchControl(this);
}

void TouchControl::PublishFrame() {
  // A group can stop interaction while the finger rests and sends no event, so this is checked
  // before each publish.
  if (isHeld() && !GroupsAllowInteraction(gameObject())) Release();
  Publish();
}

}  // namespace engine::ui
