#include "game/interaction/RaycastHandler.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "game/core/UIHandler.h"

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace

IInteractable* FindInteractable(engine::SceneObject& object) {
  for (const auto& c : object.components()) {
    if (c->IsDestroying()) continue;
    if (auto* i = dynamic_cast<IInteractable*>(c.get())) return i;
  }
  return nullptr;
}

engine::Camera* RaycastHandler::PlayerCamera() { return Instance().playerCamera.Get(); }

bool RaycastHandler::InteractableAlive() const { return interactableObject && interactableOwner_; }

IInteractable* RaycastHandler::CastForInteractable(engine::Vec3 origin, engine::Vec3 direction) {
  engine::RaycastHit hit;
  auto& physics = world().GetSystem<engine::PhysicsWorld>();
  if (!physics.Raycast(engine::Ray(origin, direction), interactDistance, hit, targetMask)) return nullptr;
  engine::SceneObject* object = hit.gameObject();
  return object ? FindInteractable(*object) : nullptr;
}

void RaycastHandler::Update() {
  if (!canRay || !playerCamera) return;
  // An interactable destroyed under the ray is simply forgotten.
  if (interactableObject && !interactableOwner_) interactableObject = nullptr;

  const engine::Transform& eye = playerCamera->transform();
  if (IInteractable* looked = CastForInteractable(eye.position(), eye.forward())) {
    HandleInteractable(looked);
  } else if (interactableObject) {
    DisableInteractable();
  }

  auto& input = engine::InputSystem::Of(world());
  auto& events = engine::ui::EventSystem::Of(world());
  if (input.GetMouseButtonUp(0) && !events.IsPointerOverGameObject()) {
    PerformMouseRaycast();
  } else if (IsTouchInputReleased() && !IsTouchOverUI()) {
    PerformTouchRaycast();
  }
}

void RaycastHandler::PaintDot() {
  engine::ui::Image* dot = UIHandler::CenterDot();
  if (!dot) return;
  engine::SceneObject* hand = UIHandler::InteractHandObj();
  dot->color = hand && hand->activeSelf() ? kGreen : kWhite;
}

void RaycastHandler::HandleInteractable(IInteractable* interactable) {
  if (interactable == interactableObject && InteractableAlive()) return;  // told once
  interactableObject = interactable;
  interactableOwner_ = dynamic_cast<engine::Component*>(interactable);
  interactable->Interact();
  PaintDot();
}

void RaycastHandler::DisableInteractable() {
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
  if (touch.phase == engine::TouchPhase::Began) initialTouchPosition = touch.position;
  return touch.phase == engine::TouchPhase::Ended &&
         glm::length(touch.position - initialTouchPosition) < movementThreshold;
}

bool RaycastHandler::IsTouchOverUI() {
  auto& input = engine::InputSystem::Of(world());
  if (input.touchCount() == 0) return false;
  return engine::ui::EventSystem::Of(world()).IsPointerOverGameObject(input.GetTouch(0).fingerId);
}

void RaycastHandler::TapAt(engine::Vec2 screenPoint) {
  const engine::ViewRay ray = playerCamera->ScreenPointToRay(screenPoint, engine::ui::Screen::Of(world()).size());
  if (IInteractable* tapped = CastForInteractable(ray.origin, ray.direction)) tapped->TouchOrMouseClickInteract();
}

void RaycastHandler::PerformMouseRaycast() { TapAt(engine::InputSystem::Of(world()).mousePosition()); }

void RaycastHandler::PerformTouchRaycast() { TapAt(engine::InputSystem::Of(world()).GetTouch(0).position); }

#include "game/core/LayerMaskCodec.h"

SNEAK_REFLECT(RaycastHandler, [](auto& r) {
  r.Field("targetMask", &RaycastHandler::targetMask);
  r.Field("interactDistance", &RaycastHandler::interactDistance);
  r.Field("playerCamera", &RaycastHandler::playerCamera);
  r.Field("movementThreshold", &RaycastHandler::movementThreshold);
  r.Field("canRay", &RaycastHandler::canRay);
});
