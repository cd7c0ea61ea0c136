#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D volume's footprint in world space, on the XY plane.
struct Shape2D {
  bool circle = false;
  Vec2 center{0, 0};
  Vec2 halfExtents{0.5f, 0.5f};  // box
  float angle = 0;               // box: turn about Z, radians
  float radius = 0.5f;           // circle
};

// True when the two footprints touch or overlap.
bool Overlaps(const Shape2D& a, const Shape2D& b);

// A 2D collision volume on the XY plane (Z is ignored). Pairs in which at least one of the two is a trigger
// report OnTriggerEnter2D to every component of both objects in the fixed step they start touching; there
// is no stay or exit report. Solid 2D volumes do not push anything.
class Collider2D : public Component {
 public:
  Vec2 offset{0, 0};
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;

  virtual Shape2D worldShape() const = 0;
  bool OverlapPoint(Vec2 point) const;
  bool IsRegistered() const { return registered_; }

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
};

}  // namespace engine
