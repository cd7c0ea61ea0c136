/*
 * Turns the player's view and taps into calls on interactables. Each frame Update first settles
 * what the look ray rests on, then checks for a released click or touch and casts a second ray
 * through that screen point. Both rays share one reach and layer mask. The object being looked at
 * is held as a raw pointer paired with a weak owner handle, and the two must be set and cleared
 * together.
 */
#include "game/interaction/RaycastHandler.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchLookArea.h"
#include "game/core/UIHandler.h"

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace

// Takes the first live match in component order, so a second interactable on the same object is
// not reached. Components already being destroyed are skipped, which keeps the caster from picking
// up a dying one.
IInteractable* FindInteractable(engine::SceneObject& object) {
  for (const auto& c : object.components()) {
    if (c->IsDestroying()) continue;
    if (auto* i = dynamic_cast<IInteractable*>(c.get())) return i;
  }
  return nullptr;
}

engine::Camera* RaycastHandler::PlayerCamera() { return Instance().playerCamera.Get(); }

// The raw pointer can't tell when its object is gone; the weak owner can. Check this before
// calling through `interactableObject`.
bool RaycastHandler::InteractableAlive() const { return interactableObject && interactableOwner_; }

// A hit on something without an interactable gives null just like a miss, so looking from a door
// to a bare wall ends the interaction with the door.
IInteractable* RaycastHandler::CastForInteractable(engine::Vec3 origin, engine::Vec3 direction) {
  engine::RaycastHit hit;
  auto& physics = world().GetSystem<engine::PhysicsWorld>();
  if (!physics.Raycast(engine::Ray(origin, direction), interactDistance, hit, targetMask)) return nullptr;
  engine::SceneObject* object = hit.gameObject();
  return object ? FindInteractable(*object) : nullptr;
}

void RaycastHandler::Update() {
  // While `canRay` is off, neither looks nor taps are handled, and the object last looked at stays
  // remembered unless ForgetInteractable is called.
  if (!canRay || !playerCamera) return;
  // An interactable destroyed under the ray is simply forgotten.
  if (interactableObject && !interactableOwner_) interactableObject = nullptr;

  const engine::Transform& eye = playerCamera->transform();
  // The look comes before the taps because TapToUse compares its own object with
  // `interactableObject`, which has to be this frame's.
  if (IInteractable* looked = CastForInteractable(eye.position(), eye.forward())) {
    HandleInteractable(looked);
  } else if (interactableObject) {
    DisableInteractable();
  }

  auto& input = engine::InputSystem::Of(world());
  // Kept so that the release can tell a click from a drag.
  if (input.GetMouseButtonDown(0)) mousePressPosition_ = input.mousePosition();
  // One branch or the other, so a frame runs at most one tap.
  if (input.GetMouseButtonUp(0) && !IsMouseOverUI()) {
    PerformMouseRaycast();
  } else if (IsTouchInputReleased() && !IsTouchOverUI()) {
    PerformTouchRaycast();
  }
}

// The look area is a clear drag surface laid over the world (the right part of the screen, where the centre dot
// is), not a control: a press that rests on it without turning the view is a tap on the world beneath. Every
// other piece of the HUD keeps its taps to itself.
bool RaycastHandler::OverControl(engine::Vec2 position, bool moved) {
  const engine::ui::UiHit hit = engine::ui::EventSystem::Of(world()).Raycast(position);
  if (!hit) return false;
  return moved || !hit.object->GetComponent<engine::ui::TouchLookArea>();
}

bool RaycastHandler::IsMouseOverUI() {
  auto& input = engine::InputSystem::Of(world());
  if (!engine::ui::EventSystem::Of(world()).IsPointerOverGameObject()) return false;
  const engine::Vec2 at = input.mousePosition();
  // With the default threshold of 10, a press at (100, 100) released at (106, 108) has moved
  // exactly 10 and counts as a drag.
  return OverControl(at, glm::length(at - mousePressPosition_) >= movementThreshold);
}

void RaycastHandler::PaintDot() {
  engine::ui::Image* dot = UIHandler::CenterDot();
  if (!dot) return;
  engine::SceneObject* hand = UIHandler::InteractHandObj();
  // Reads the hand button's actual state, so call this after Interact() has shown or hidden it.
  dot->color = hand && hand->activeSelf() ? kGreen : kWhite;
}

void RaycastHandler::HandleInteractable(IInteractable* interactable) {
  if (interactable == interactableObject && InteractableAlive()) return;  // told once
  interactableObject = interactable;
  // IInteractable is not itself a Component, so this casts across to the component that implements
  // it. The owner is set before Interact() runs, so the pair is complete if that call leads back
  // here.
  interactableOwner_ = dynamic_cast<engine::Component*>(interactable);
  interactable->Interact();
  PaintDot();
}

void RaycastHandler::DisableInteractable() {
  // A destroyed object gets no farewell, but the button and the dot are still reset below.
  if (InteractableAlive()) interactableObject->NonInteract();
  UIHandler::DisableInteractBtn();
  interactableObject = nullptr;
  interactableOwner_.Reset();
  if (engine::ui::Image* dot = UIHandler::CenterDot()) dot->color = kWhite;
}

bool RaycastHandler::IsTouchInputReleased() {
  auto& input = engine::InputSystem::Of(world());
  if (input.touchCount() == 0) return false;
  const engine::Touch& touch = input.GetTouch(0);
  // The start point is recorded only in the frame the touch begins, so this must be polled every
  // frame. A touch from (200, 300) to (203, 304) moved 5 and passes as a tap under the default
  // threshold of 10.
  if (touch.phase == engine::TouchPhase::Began) initialTouchPosition = touch.position;
  return touch.phase == engine::TouchPhase::Ended &&
         glm::length(touch.position - initialTouchPosition) < movementThreshold;
}

bool RaycastHandler::IsTouchOverUI() {
  auto& input = engine::InputSystem::Of(world());
  if (input.touchCount() == 0) return false;
  const engine::Touch& touch = input.GetTouch(0);
  if (!engine::ui::EventSystem::Of(world()).IsPointerOverGameObject(touch.fingerId)) return false;
  // Only released taps get this far (they moved less than the threshold).
  return OverControl(touch.position, false);
}

// Expects `playerCamera` to be set, which Update checks first. The tapped object need not be the
// one the look ray rests on.
void RaycastHandler::TapAt(engine::Vec2 screenPoint) {
  const engine::ViewRay ray = playerCamera->ScreenPointToRay(screenPoint, engine::ui::Screen::Of(world()).size());
  if (IInteractable* tapped = CastForInteractable(ray.origin, ray.direction)) tapped->TouchOrMouseClickInteract();
}

void RaycastHandler::PerformMouseRaycast() { TapAt(engine::InputSystem::Of(world()).mousePosition()); }

// Touch 0 exists here because IsTouchInputReleased has just returned true.
void RaycastHandler::PerformTouchRaycast() { TapAt(engine::InputSystem::Of(world()).GetTouch(0).position); }

#include "game/core/LayerMaskCodec.h"

SNEAK_REFLECT(RaycastHandler, [](auto& r) {
  r.Field("targetMask", &RaycastHandler::targetMask);
  r.Field("interactDistance", &RaycastHandler::interactDistance);
  r.Field("playerCamera", &RaycastHandler::playerCamera);
  r.Field("movementThreshold", &RaycastHandler::movementThreshold);
  r.Field("canRay", &RaycastHandler::canRay);
});
