#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

enum class ForceMode {
  Force,           // mass * length / s^2, applied over the fixed step
  Acceleration,    // length / s^2 over the fixed step, whatever the mass
  Impulse,         // mass * length / s, at once
  VelocityChange,  // length / s, at once, whatever the mass
};

// Whether a query sees trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers, which is false:
// ray casts, sweeps and overlaps pass through trigger volumes unless a caller asks for them, so the dogs'
// alarm volume never blocks a parent's view and a finish-line volume never steals the look ray.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // from the other collider towards the one receiving the report
  float separation = 0;  // negative while the two overlap
};

// A solid contact that has just begun, as seen from one of the two objects: `collider` is the other one.
struct Collision {
  Collider* collider = nullptr;
  std::vector<ContactPoint> contacts;
  // The other body's velocity minus this one's at the moment of contact (static colliders count as still).
  Vec3 relativeVelocity{0, 0, 0};

  SceneObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
