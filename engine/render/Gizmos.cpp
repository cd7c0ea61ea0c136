/*
 * Breaks debug shapes down into line segments; each shape ends up in AddLine(), which appends to
 * `lines_`. Collect() lets the world's gizmo sources and then the registered drawers add theirs.
 * It does not empty the list first, so lines pile up until Clear() is called. Drawers are shared
 * by all Gizmos objects.
 */
#include "engine/render/Gizmos.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Two unit vectors perpendicular to `n` and to each other.
void Basis(Vec3 n, Vec3& a, Vec3& b) {
  n = glm::normalize(n);
  // Crossing two nearly parallel vectors gives almost zero, which cannot be normalized, so a
  // nearly vertical `n` is crossed with the right axis instead of up.
  a = glm::normalize(glm::cross(std::abs(n.y) < 0.99f ? math::kUp : math::kRight, n));
  b = glm::cross(n, a);
}
}  // namespace

void Gizmos::AddLine(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }

void Gizmos::AddCircle(Vec3 center, Vec3 normal, float radius, Color color, int segments) {
  if (segments < 3 || glm::dot(normal, normal) < 1e-12f) return;
  Vec3 a, b;
  Basis(normal, a, b);
  Vec3 prev = center + a * radius;
  for (int i = 1; i <= segments; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 p = center + (a * std::cos(t) + b * std::sin(t)) * radius;
    AddLine(prev, p, color);
    prev = p;
  }
}

void Gizmos::AddCone(Vec3 apex, Vec3 direction, float angleDegrees, float range, Color color) {
  if (glm::dot(direction, direction) < 1e-12f || range <= 0) return;
  const Vec3 f = glm::normalize(direction);
  const float half = glm::radians(glm::clamp(angleDegrees, 0.0f, 359.0f) * 0.5f);
  // The rim stops at a half angle of 90 degrees, while the fan below uses the full `half`. For 60
  // degrees and range 10, the rim's centre lies 8.66 along the axis and its radius is 5.
  const float cosH = std::cos(std::min(half, 1.5707f)), sinH = std::sin(std::min(half, 1.5707f));
  Vec3 a, b;
  Basis(f, a, b);
  const Vec3 rimCenter = apex + f * (range * cosH);
  const float rimRadius = range * sinH;
  AddCircle(rimCenter, f, rimRadius, color);
  for (int i = 0; i < 4; ++i) {
    const float t = 1.5707963f * static_cast<float>(i);
    AddLine(apex, rimCenter + (a * std::cos(t) + b * std::sin(t)) * rimRadius, color);
  }
  // The fan in the horizontal plane, which is what a player hides from.
  const int steps = 12;
  Vec3 prev = apex;
  for (int i = 0; i <= steps; ++i) {
    // Thirteen points from -half to +half: a 60 degree cone steps by 5 degrees. Starting with
    // `prev` at the apex draws the first edge, and the line after the loop closes the last.
    const float t = -half + 2 * half * static_cast<float>(i) / steps;
    const Vec3 d = math::AngleAxis(glm::degrees(t), math::kUp) * f;
    const Vec3 p = apex + d * range;
    AddLine(prev, p, color);
    prev = p;
  }
  AddLine(prev, apex, color);
}

void Gizmos::AddWireSphere(Vec3 center, float radius, Color color) {
  AddCircle(center, math::kUp, radius, color);
  AddCircle(center, math::kRight, radius, color);
  AddCircle(center, math::kForward, radius, color);
}

namespace {
std::vector<Gizmos::Drawer>& Drawers() {
  // Built on first use, so a drawer can be registered even while other files' globals are being
  // initialized.
  static std::vector<Gizmos::Drawer> drawers;
  return drawers;
}
}  // namespace

void Gizmos::AddDrawer(Drawer drawer) { Drawers().push_back(std::move(drawer)); }

void Gizmos::Collect(World& world) {
  world.VisitObjects(false, [&](SceneObject& o) {
    for (GizmoSource* source : o.GetComponents<GizmoSource>()) {
      if (dynamic_cast<Component*>(source)->isActiveAndEnabled()) source->DrawGizmos(*this);
    }
    return false;
  });
  for (const Drawer& d : Drawers()) d(world, *this);
}

}  // namespace engine
