#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around `offset`; the larger of the object's X and Y scales scales the radius.
class CircleCollider2D : public Collider2D {
  SNEAK_COMPONENT(CircleCollider2D)

 public:
  float radius = 0.5f;

  Shape2D worldShape() const override;
};

}  // namespace engine
