#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/interaction/IInteractable.h"

// A stand-alone look ray that touches no HUD. Unlike the house's caster, looking at a plain wall keeps the
// current interactable; only looking at nothing ends it.
class RaycastInteractor : public engine::Component {
  SNEAK_COMPONENT(RaycastInteractor)
 public:
  float interactionRange = 5;
  engine::Ref<engine::Camera> playerCamera;
  engine::LayerMask interactableLayer = engine::LayerMask::DefaultRaycastLayers();
  IInteractable* currentInteractable = nullptr;

  void Update() override;

 private:
  engine::Ref<engine::Component> currentOwner_;
};
