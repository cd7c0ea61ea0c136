/*
 * Casts a ray from the camera each frame and calls Interact() once when it lands on a new
 * interactable. The current one is held as a raw pointer with a weak owner beside it.
 */
#include "game/interaction/RaycastInteractor.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/RaycastHandler.h"

void RaycastInteractor::Update() {
  if (!playerCamera) return;
  // Must come before any use of the pointer: it keeps the NonInteract() call below from reaching a
  // destroyed object.
  if (currentInteractable && !currentOwner_) currentInteractable = nullptr;
  const engine::Transform& eye = playerCamera->transform();
  engine::Vec3 forward = eye.forward();
  // Normalizing a near-zero vector would divide by almost nothing, so it becomes a plain zero
  // instead.
  forward = glm::length(forward) > 0.00001f ? glm::normalize(forward) : engine::Vec3(0);

  engine::RaycastHit hit;
  auto& physics = world().GetSystem<engine::PhysicsWorld>();
  if (physics.Raycast(engine::Ray(eye.position(), forward), interactionRange, hit, interactableLayer)) {
    engine::SceneObject* object = hit.gameObject();
    IInteractable* found = object ? FindInteractable(*object) : nullptr;
    if (found && found != currentInteractable) {
      currentInteractable = found;
      currentOwner_ = dynamic_cast<engine::Component*>(found);
      found->Interact();
    }
    return;
  }
  if (currentInteractable) {
    currentInteractable->NonInteract();
    currentInteractable = nullptr;
    currentOwner_.Reset();
  }
}

#include "game/core/LayerMaskCodec.h"

SNEAK_REFLECT(RaycastInteractor, [](auto& r) {
  r.Field("interactionRange", &RaycastInteractor::interactionRange);
  r.Field("playerCamera", &RaycastInteractor::playerCamera);
  r.Field("interactableLayer", &RaycastInteractor::interactableLayer);
});
