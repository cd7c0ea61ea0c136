#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` is the full length along `direction` (0 = X, 1 = Y, 2 = Z), caps
// included, and never less than two radii. The default matches the 2-high, 1-wide capsule primitive.
class CapsuleCollider : public Collider {
  SNEAK_COMPONENT(CapsuleCollider)

 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  ColliderShape shape() const override;
};

}  // namespace engine
