/*
 * Describes the capsule before scaling.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  // Other values fall back to Y, because detail::Scale indexes a vector with this.
  s.direction = direction < 0 || direction > 2 ? 1 : direction;
  return s;
}

}  // namespace engine
