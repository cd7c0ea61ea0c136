/*
 * Picks the mesh afresh at each call, sharedMesh before the MeshFilter's; with neither, the shape
 * carries no mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  if (sharedMesh) {
    s.mesh = sharedMesh;
  } else if (auto* filter = gameObject().GetComponent<MeshFilter>()) {
    s.mesh = filter->mesh;
  }
  return s;
}

}  // namespace engine
