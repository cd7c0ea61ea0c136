#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` around `offset`, scaled and turned (about Z) with its object.
class BoxCollider2D : public Collider2D {
  SNEAK_COMPONENT(BoxCollider2D)

 public:
  Vec2 size{1, 1};

  Shape2D worldShape() const override;
};

}  // namespace engine
