#pragma once

#include "engine/core/Component.h"

// Spins its object for ever about one of its own axes, `Speed` degrees a second (coins, pick-ups).
class RotateObj : public engine::Component {
  SNEAK_COMPONENT(RotateObj)
 public:
  enum class RotateDirection { RotateX = 0, RotateY = 1, RotateZ = 2 };

  float Speed = 20;
  RotateDirection rotateDirection = RotateDirection::RotateX;

  void Update() override;
};
