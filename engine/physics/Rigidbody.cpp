/*
 * Forwards a component's calls to the Bullet body held in its BodyState. Enabling registers the
 * component with PhysicsWorld and disabling unregisters it; in between, the setters store the
 * field and have PhysicsWorld apply it. Reads of velocity work on any body in the simulation,
 * while writes, forces and sleep act only on dynamic ones and otherwise do nothing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// The Bullet body when it takes part in the simulation, else nullptr.
btRigidBody* Live(detail::BodyState* s) { return s && s->inWorld ? s->body.get() : nullptr; }
// Like Live, but also nullptr for a kinematic body, so the callers below need just one check.
btRigidBody* Dynamic(detail::BodyState* s) { return s && s->inWorld && !s->kinematic ? s->body.get() : nullptr; }
}  // namespace

void Rigidbody::OnEnable() { world().GetSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  // FindSystem may find no physics, and then there is nothing to leave.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Without a state the field alone is kept, and there is no body to apply it to yet.
  if (state_) world().GetSystem<PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool gravity) {
  useGravity = gravity;
  if (state_) world().GetSystem<PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody::SetMass(float m) {
  mass = m;
  if (state_) world().GetSystem<PhysicsWorld>().ApplyBodySettings(*this);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = Live(state_);
  return b ? FromBt(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (btRigidBody* b = Dynamic(state_)) {
    b->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the simulation, so a new velocity has to come with a
    // wake-up.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = Live(state_);
  return b ? FromBt(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (btRigidBody* b = Dynamic(state_)) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = Dynamic(state_);
  if (!b) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of 3 on
    // a mass of 2 is applied as a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * state_->mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(force)); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = Dynamic(state_);
  if (!b) return;
  b->activate(true);
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // The rotational counterpart of multiplying by the mass: inverting the inverse inertia tensor
    // gives the inertia, which Bullet's own division then cancels.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Dynamic(state_)) b->activate(true);
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = Dynamic(state_)) {
    // The velocities are cleared first so that the body does not resume its old motion when it
    // wakes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

bool Rigidbody::IsSleeping() const {
  // A kinematic body, or one outside the simulation, counts as not sleeping.
  btRigidBody* b = Dynamic(state_);
  return b && !b->isActive();
}

}  // namespace engine
