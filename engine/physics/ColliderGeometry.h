#pragma once

// Internal to engine_physics: a collider's shape with its object's scale applied, and its world pose.

#include "engine/physics/Collider.h"

namespace engine::detail {

struct ScaledShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule
  float halfSegment = 0.5f;            // capsule: half the distance between the two cap centres
  int axis = 1;                        // capsule
  Vec3 scale{1, 1, 1};                 // mesh: applied per vertex
};

ScaledShape Scale(const ColliderShape& shape, Vec3 lossyScale);

// The world position of the collider's centre and the object's world rotation.
Vec3 WorldOrigin(const Collider& collider);
Quat WorldRotation(const Collider& collider);
// The offset of the centre from the object origin in the object's rotated frame (centre times scale).
Vec3 ScaledCenter(const Collider& collider);

}  // namespace engine::detail
