#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` edge lengths around `center`, turned with its object.
class BoxCollider : public Collider {
  SNEAK_COMPONENT(BoxCollider)

 public:
  Vec3 size{1, 1, 1};

  ColliderShape shape() const override;
};

}  // namespace engine
