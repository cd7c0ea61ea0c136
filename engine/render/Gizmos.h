#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// Debug lines drawn over the world while the developer overlay is on. A component that wants to show
// something (the parents' view cones) implements GizmoSource; each frame the overlay asks every active one.
class Gizmos {
 public:
  struct Line {
    Vec3 from;
    Vec3 to;
    Color color;
  };

  void AddLine(Vec3 from, Vec3 to, Color color);
  // A circle of `radius` around `center`, in the plane whose normal is `normal`.
  void AddCircle(Vec3 center, Vec3 normal, float radius, Color color, int segments = 24);
  // A view cone: apex at `apex`, looking along `direction`, `angleDegrees` wide in all (the half angle is
  // half of it), reaching `range`. Drawn as its rim and a few edges, and the horizontal fan the parents use.
  void AddCone(Vec3 apex, Vec3 direction, float angleDegrees, float range, Color color);
  void AddWireSphere(Vec3 center, float radius, Color color);

  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // Asks every active, enabled GizmoSource of the world, then every registered drawer.
  void Collect(World& world);

  // A drawer for components that do not implement GizmoSource themselves: the application registers one
  // that knows them (the parents' view cones are drawn this way, so the engine needs no game header).
  using Drawer = std::function<void(World&, Gizmos&)>;
  static void AddDrawer(Drawer drawer);

 private:
  std::vector<Line> lines_;
};

// Implemented by components that draw gizmos.
class GizmoSource {
 public:
  virtual ~GizmoSource() = default;
  virtual void DrawGizmos(Gizmos& gizmos) = 0;
};

}  // namespace engine
