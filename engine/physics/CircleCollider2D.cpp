/*
 * Builds the world circle from the object's transform.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

Shape2D CircleCollider2D::worldShape() const {
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  Shape2D s;
  s.circle = true;
  s.center = Vec2(t.TransformPoint(Vec3(offset, 0)));
  // A circle cannot become an ellipse, so radius 0.5 at scale (2, -3) gives 1.5.
  s.radius = std::abs(radius) * std::max(scale.x, scale.y);
  return s;
}

}  // namespace engine
