#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
  SNEAK_COMPONENT(SphereCollider)

 public:
  float radius = 0.5f;

  ColliderShape shape() const override;
};

}  // namespace engine
