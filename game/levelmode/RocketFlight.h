#pragma once

#include <string>

#include "engine/core/Component.h"

// A fired rocket: it throws out a spent shell as it leaves, flies straight along its forward direction and
// bursts into sparks at the first solid thing it meets, knocking over a "Target". It carries a DisableMe to
// clear itself away if it meets nothing.
class RocketFlight : public engine::Component {
  SNEAK_COMPONENT(RocketFlight)
 public:
  float speed = 25;
  std::string shellResource = "Assets/Shell";
  std::string hitResource = "Assets/HitSparks";

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool burst_ = false;
};
