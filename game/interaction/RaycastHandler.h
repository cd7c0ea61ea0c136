#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"
#include "game/interaction/IInteractable.h"

// The house mode's interaction caster. Every frame it looks straight ahead from the player camera; the
// interactable it rests on is told once and offers the hand button, and the centre dot turns green while the
// button is on offer. A tap or click on an interactable within reach runs its tap action; the look area laid
// over the right of the screen does not swallow a tap that rests on it.
class RaycastHandler : public Singleton<RaycastHandler> {
  SNEAK_COMPONENT(RaycastHandler)
 public:
  engine::LayerMask targetMask = engine::LayerMask::DefaultRaycastLayers();
  float interactDistance = 3;
  engine::Ref<engine::Camera> playerCamera;
  IInteractable* interactableObject = nullptr;
  engine::Vec2 initialTouchPosition{0, 0};
  float movementThreshold = 10;
  bool canRay = true;

  static engine::Camera* PlayerCamera();

  void Update() override;
  // Lets go of what the look ray rests on (its hand button goes), so that looking at it again after a
  // close-up view offers the button anew.
  void ForgetInteractable() { DisableInteractable(); }

 private:
  void HandleInteractable(IInteractable* interactable);
  void DisableInteractable();
  void PerformMouseRaycast();
  void PerformTouchRaycast();
  bool IsTouchInputReleased();
  bool IsTouchOverUI();
  bool IsMouseOverUI();
  // Whether a pointer at `position` is on a HUD control; the look area counts only for a press that `moved`.
  bool OverControl(engine::Vec2 position, bool moved);
  // The interactable on the object the look ray or a screen ray hits, or null.
  IInteractable* CastForInteractable(engine::Vec3 origin, engine::Vec3 direction);
  void TapAt(engine::Vec2 screenPoint);
  void PaintDot();
  bool InteractableAlive() const;

  // Lets us tell whether the object behind `interactableObject` still exists.
  engine::Ref<engine::Component> interactableOwner_;
  engine::Vec2 mousePressPosition_{0, 0};
};

// Finds a component implementing IInteractable on an object.
IInteractable* FindInteractable(engine::SceneObject& object);
