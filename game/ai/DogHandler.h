#pragma once

// The scene supplies: on the dogs' object a trigger collider (layer "Trigger"), an Animator (controller "Dogs",
// states "Alert" and "Simple") and this component, with `dogfood` (the food shown in front of the dogs once
// they are fed, hidden at the start).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The dogs' alarm volume. The child coming near without dog food sets the Father running after it; with dog food
// the dogs eat (one dog food leaves the inventory) and stay calm for good.
class DogHandler : public engine::Component {
  SNEAK_COMPONENT(DogHandler)
 public:
  engine::Ref<engine::SceneObject> dogfood;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Alarm();
  void Feed(engine::SceneObject& visitor);
};
