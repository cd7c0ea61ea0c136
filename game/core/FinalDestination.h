#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A marker on the way out: reaching it hides it and reveals the next one.
class FinalDestination : public engine::Component {
  SNEAK_COMPONENT(FinalDestination)
 public:
  engine::Ref<engine::SceneObject> NextPath;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
