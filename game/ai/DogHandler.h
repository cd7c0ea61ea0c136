#pragma once

// The scene supplies: on the dogs' object a trigger collider (layer "Trigger"), an Animator (controller "Dogs",
// states "Alert" and "Simple") and this component, with `dogfood` (the food shown in front of the dogs once
// they are fed, hidden at the start). The dogs' figures under it may have animators of their own with the bools
// "Barking" (the dogs bark at the child for kBarkSeconds after each alarm) and "Fed" (they eat, then stay calm).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The dogs' alarm volume. The child coming near without dog food sets the Father running after it; with dog food
// the dogs eat (one dog food leaves the inventory) and stay calm for good.
class DogHandler : public engine::Component {
  SNEAK_COMPONENT(DogHandler)
 public:
  engine::Ref<engine::SceneObject> dogfood;

  // How long the dogs bark at the child who comes near without food.
  static constexpr float kBarkSeconds = 3;

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;

 private:
  void Alarm();
  void Feed(engine::SceneObject& visitor);
  // Sets a bool on the dogs' own figures (the animators under this object that know it): "Barking", "Fed".
  void TellTheDogs(const char* parameter, bool value);

  float barkLeft_ = 0;
};
