#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The vehicle prompt: the car (a collider whose root is tagged "PlayerCar") entering its volume is held still
// (its body made kinematic) and the transform button's prompt pulses. It shows until the fight tutorial is
// done; it does not mark anything done itself.
//
// A level built from a resource cannot refer to the player's car in the scene: with `car` left empty, the
// car that drove in is the one held.
class Tutorial_Show_Enabler : public engine::Component {
  SNEAK_COMPONENT(Tutorial_Show_Enabler)
 public:
  engine::Ref<engine::SceneObject> transformButton;
  engine::Ref<engine::SceneObject> car;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
