#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

struct Mesh;

// Collides with the triangles of a mesh: `sharedMesh` if set, otherwise the mesh of the object's MeshFilter
// (read each time the collider is enabled or the mesh changes). Meant for scenery: on an object with a
// moving (non-kinematic) Rigidbody it collides as the mesh's convex hull. The mesh has no centre offset.
class MeshCollider : public Collider {
  SNEAK_COMPONENT(MeshCollider)

 public:
  std::shared_ptr<Mesh> sharedMesh;

  ColliderShape shape() const override;
};

}  // namespace engine
