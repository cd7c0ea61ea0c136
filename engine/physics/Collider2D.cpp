/*
 * Registers 2D colliders with the same PhysicsWorld system as the 3D ones while they are enabled,
 * and answers point queries.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider2D::OnEnable() { world().GetSystem<PhysicsWorld>().Register(*this); }

void Collider2D::OnDisable() {
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  Shape2D dot;
  dot.circle = true;
  dot.center = point;
  // A zero radius lets the shape overlap test serve for a point.
  dot.radius = 0;
  return Overlaps(worldShape(), dot);
}

}  // namespace engine
