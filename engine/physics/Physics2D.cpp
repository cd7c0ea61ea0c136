// Overlap tests between 2D footprints: circles and turned rectangles, by separating axes.

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

Vec2 Axis(float angle) { return Vec2(std::cos(angle), std::sin(angle)); }
Vec2 Perp(Vec2 v) { return Vec2(-v.y, v.x); }

// Half the box's extent along the axis, which must have unit length: half extents (1, 1) turned 45
// degrees reach 0.707 + 0.707 = 1.414 along X.
float ProjectedRadius(const Shape2D& box, Vec2 axis) {
  return box.halfExtents.x * std::abs(glm::dot(Axis(box.angle), axis)) +
         box.halfExtents.y * std::abs(glm::dot(Perp(Axis(box.angle)), axis));
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
  const Vec2 d = b.center - a.center;
  const Vec2 axes[4] = {Axis(a.angle), Perp(Axis(a.angle)), Axis(b.angle), Perp(Axis(b.angle))};
  // Two rectangles are apart exactly when one of their four edge directions shows a gap, so the
  // first gap settles it; equality counts as touching.
  for (Vec2 axis : axes) {
    if (std::abs(glm::dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
  }
  return true;
}

bool CircleBox(const Shape2D& circle, const Shape2D& box) {
  const Vec2 x = Axis(box.angle), y = Perp(x);
  const Vec2 d = circle.center - box.center;
  const Vec2 local(glm::dot(d, x), glm::dot(d, y));
  // In the box's own frame the nearest point is a plain clamp; a centre inside the box leaves a
  // zero gap and so overlaps.
  const Vec2 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const Vec2 gap = local - nearest;
  return glm::dot(gap, gap) <= circle.radius * circle.radius;
}

}  // namespace

bool Overlaps(const Shape2D& a, const Shape2D& b) {
  if (a.circle && b.circle) {
    const Vec2 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
  }
  if (a.circle) return CircleBox(a, b);
  // Swapped, because CircleBox takes the circle first.
  if (b.circle) return CircleBox(b, a);
  return BoxBox(a, b);
}

}  // namespace engine
