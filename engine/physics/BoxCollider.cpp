/*
 * Describes the box by its edge lengths, before scaling.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

}  // namespace engine
