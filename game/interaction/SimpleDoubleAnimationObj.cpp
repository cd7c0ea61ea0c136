/*
 * Swings an object between two stored poses, with `isAtEnd` saying which one it is at or heading
 * for. AnimateObj, Open and Lock differ only in what blocks them; all of them end in Toggle, which
 * flips the flag and starts the tweens. The poses are recorded through ApplyEditorCommands, so
 * both must be captured before a toggle makes sense.
 */
#include "game/interaction/SimpleDoubleAnimationObj.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/UIHandler.h"

void SimpleDoubleAnimationObj::Interact() {
  SimpleInteractableObj::Interact();
  // The base call may just have shown the hand button, so a locked piece takes it back afterwards.
  // The instant look event has fired either way.
  if (isLocked) UIHandler::DisableInteractBtn();
}

void SimpleDoubleAnimationObj::AnimateObj() {
  if (isLocked) return;
  Toggle();
}

// Does not look at `isLocked`, so a parent can move a locked piece. It toggles: a second call
// closes it again.
void SimpleDoubleAnimationObj::Open() {
  if (canParentOpen) return;
  Toggle();
}

// Unlocking also moves the piece at once, while locking leaves it where it is, since AnimateObj
// returns when locked.
void SimpleDoubleAnimationObj::Lock(bool locked) {
  isLocked = locked;
  AnimateObj();
}

void SimpleDoubleAnimationObj::Toggle() {
  const bool wasAtEnd = isAtEnd;
  // Flipped when the move starts, not when it finishes, so a second toggle halfway through heads
  // back.
  isAtEnd = !isAtEnd;
  const engine::Vec3 position = wasAtEnd ? startPosition : endPosition;
  const engine::Quat rotation = wasAtEnd ? startRotation : endRotation;
  const engine::Vec3 scale = wasAtEnd ? startScale : endScale;
  // A toggle during a running move retargets it: the new tweens replace the old ones on this object.
  engine::SceneObject& self = gameObject();
  engine::tween::Kill(self);
  engine::tween::MoveTo(self, position, kMoveSeconds);
  engine::tween::RotateTo(self, rotation, kMoveSeconds);
  engine::tween::ScaleTo(self, scale, kMoveSeconds);
  if (disableCollider) {
    if (auto* collider = GetComponent<engine::Collider>()) {
      // Works once: the request is cleared when a collider is found and switched off, and later
      // toggles leave the collider alone.
      disableCollider = false;
      collider->SetEnabled(false);
    }
  }
}

// Captures run before jumps, so a pose taken in the same call is the one jumped to. If both jumps
// are requested, the start pose wins because it is applied last. Position and rotation go through
// the transform's general setters, scale through its local one.
void SimpleDoubleAnimationObj::ApplyEditorCommands() {
  engine::Transform& t = transform();
  if (getStartVariables) {
    startPosition = t.position(), startRotation = t.rotation(), startScale = t.localScale();
    getStartVariables = false;
  }
  if (getEndVariables) {
    endPosition = t.position(), endRotation = t.rotation(), endScale = t.localScale();
    getEndVariables = false;
  }
  if (setEndVariable) {
    t.SetPositionAndRotation(endPosition, endRotation);
    t.SetLocalScale(endScale);
    setEndVariable = false;
  }
  if (setStartVariable) {
    t.SetPositionAndRotation(startPosition, startRotation);
    t.SetLocalScale(startScale);
    setStartVariable = false;
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(SimpleDoubleAnimationObj, [](auto& r) {
  r.template Base<SimpleInteractableObj>();
  r.Field("isSimpleDoor", &SimpleDoubleAnimationObj::isSimpleDoor);
  r.Field("canParentOpen", &SimpleDoubleAnimationObj::canParentOpen);
  r.Field("startPosition", &SimpleDoubleAnimationObj::startPosition);
  r.Field("startRotation", &SimpleDoubleAnimationObj::startRotation);
  r.Field("startScale", &SimpleDoubleAnimationObj::startScale);
  r.Field("endPosition", &SimpleDoubleAnimationObj::endPosition);
  r.Field("endRotation", &SimpleDoubleAnimationObj::endRotation);
  r.Field("endScale", &SimpleDoubleAnimationObj::endScale);
  r.Field("disableCollider", &SimpleDoubleAnimationObj::disableCollider);
  r.Field("isAtEnd", &SimpleDoubleAnimationObj::isAtEnd);
  r.Field("isLocked", &SimpleDoubleAnimationObj::isLocked);
  r.Method("AnimateObj", &SimpleDoubleAnimationObj::AnimateObj);
  r.Method("Open", &SimpleDoubleAnimationObj::Open);
  r.Method("Lock", &SimpleDoubleAnimationObj::Lock);
});
