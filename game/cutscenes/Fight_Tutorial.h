#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The one-time fight prompt: the robot (a collider whose root is tagged "Player") entering its volume pulses
// the kick and punch prompts for two seconds and marks the tutorial done ("Tutorial_Done" = 1), after which
// the prompt never shows again.
class Fight_Tutorial : public engine::Component {
  SNEAK_COMPONENT(Fight_Tutorial)
 public:
  engine::Ref<engine::SceneObject> kick;
  engine::Ref<engine::SceneObject> puch;
  engine::Ref<engine::SceneObject> robot;  // for the level designer's reference; code does not use it

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Pulse();
};
