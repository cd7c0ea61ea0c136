/*
 * Builds the world rectangle from the object's transform, taking the angle from its right vector.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

Shape2D BoxCollider2D::worldShape() const {
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  const Vec3 right = t.right();
  Shape2D s;
  s.circle = false;
  s.center = Vec2(t.TransformPoint(Vec3(offset, 0)));
  // Absolute values keep mirrored objects positive: size 2 at scale -3 gives 3.
  s.halfExtents = glm::abs(size) * Vec2(scale.x, scale.y) * 0.5f;
  s.angle = std::atan2(right.y, right.x);
  return s;
}

}  // namespace engine
