#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

namespace detail {
struct BodyState;
}

// Puts its object under the physics simulation. The solid colliders on the same object make up its shape
// (their trigger colliders just ride along). A kinematic body is moved by its transform, pushes dynamic
// bodies and is never pushed; a dynamic one falls, collides and writes its pose back to the transform after
// every fixed step. The fields may be changed at any time; they take effect at the next fixed step (the
// setters apply at once). A body with no solid collider does not move.
class Rigidbody : public Component {
  SNEAK_COMPONENT(Rigidbody)

 public:
  float mass = 1;
  float drag = 0;  // linear damping, per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  void OnEnable() override;
  void OnDisable() override;

  void SetKinematic(bool kinematic);
  void SetUseGravity(bool gravity);
  void SetMass(float m);

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);

  // Pushes the body at its centre; wakes it. Nothing happens to a kinematic body or one not in the world.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // A body at rest for a moment falls asleep and costs nothing until something touches or wakes it.
  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

 private:
  friend class PhysicsWorld;
  detail::BodyState* state_ = nullptr;
};

}  // namespace engine
