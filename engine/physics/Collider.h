#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

struct Mesh;
class Rigidbody;

namespace detail {
struct ColliderState;
}

// The geometry a collider stands for, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1, 1, 1};   // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule: total height, end caps included
  int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
  std::shared_ptr<const Mesh> mesh;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A collision volume on a scene object. It takes part in the physics world while it is enabled and its object
// is active. A trigger reports overlaps (OnTriggerEnter/Stay/Exit on every component of both objects) but
// stops nothing; a solid collider stops bodies and character controllers and reports OnCollisionEnter when a
// rigid body hits it. A collider is moved by its object's transform; if its object also carries a Rigidbody,
// the body moves the object instead.
//
// Contacts need something that moves: a trigger reports only pairs in which at least one collider belongs to
// a Rigidbody or is a character controller, so two pieces of scenery never report each other.
class Collider : public Component {
 public:
  bool isTrigger = false;
  // Offset of the volume from the object's origin, in local space (scaled with the object).
  Vec3 center{0, 0, 0};

  void OnEnable() override;
  void OnDisable() override;

  virtual ColliderShape shape() const = 0;
  // Moves under its own power: its object has an enabled Rigidbody, or it is a character controller.
  virtual bool IsMover() const;
  // The enabled Rigidbody on the same object, if any.
  Rigidbody* attachedRigidbody() const;
  bool IsRegistered() const { return state_ != nullptr; }

  // The volume's centre in world space.
  Vec3 worldCenter() const;
  // World-space triangles of the volume, appended to the lists (indices count from the vertices already
  // there). Boxes and meshes are exact; spheres and capsules are fine polyhedra.
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) const;
  // World-space axis-aligned bounds of those triangles.
  void GetWorldBounds(Vec3& min, Vec3& max) const;

 private:
  friend class PhysicsWorld;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
