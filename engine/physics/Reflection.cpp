// What scene files may set on the physics components.

#include "engine/content/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Registers the fields that the box, sphere and capsule colliders inherit from Collider. The
// builder is a template parameter because each registration below passes its own through a generic
// lambda.
template <class Builder>
void ColliderFields(Builder& r) {
  r.Field("isTrigger", &Collider::isTrigger);
  r.Field("center", &Collider::center);
}

// The same for the 2D colliders, which place their shape with `offset` where the 3D ones use
// `center`.
template <class Builder>
void Collider2DFields(Builder& r) {
  r.Field("isTrigger", &Collider2D::isTrigger);
  r.Field("offset", &Collider2D::offset);
}

}  // namespace

SNEAK_REFLECT(BoxCollider, [](auto& r) {
  ColliderFields(r);
  r.Field("size", &BoxCollider::size);
});

SNEAK_REFLECT(SphereCollider, [](auto& r) {
  ColliderFields(r);
  r.Field("radius", &SphereCollider::radius);
});

SNEAK_REFLECT(CapsuleCollider, [](auto& r) {
  ColliderFields(r);
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
});

// A mesh collider takes its object's MeshFilter mesh.
SNEAK_REFLECT(MeshCollider, [](auto& r) { r.Field("isTrigger", &Collider::isTrigger); });

// The fields are bound straight to the members, so setting one runs no setter and the simulation
// takes it up at the next fixed step. SetKinematic is callable as well and applies its change at
// once when the body is registered with the physics.
SNEAK_REFLECT(Rigidbody, [](auto& r) {
  r.Field("mass", &Rigidbody::mass);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("isKinematic", &Rigidbody::isKinematic);
  r.Method("WakeUp", &Rigidbody::WakeUp);
  r.Method("Sleep", &Rigidbody::Sleep);
  r.Method("SetKinematic", &Rigidbody::SetKinematic);
});

SNEAK_REFLECT(BoxCollider2D, [](auto& r) {
  Collider2DFields(r);
  r.Field("size", &BoxCollider2D::size);
});

SNEAK_REFLECT(CircleCollider2D, [](auto& r) {
  Collider2DFields(r);
  r.Field("radius", &CircleCollider2D::radius);
});

}  // namespace engine
