/*
 * Casts particle segments against both the physics world and the scene's meshes and reports the
 * nearer hit. Refresh updates the inner mesh colliders and notes whether any physics collider
 * exists; Cast then runs both tests and compares their fractions, which are measured along the
 * same segment.
 */
#include "engine/fx/PhysicsParticleColliders.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsParticleColliders::Refresh() {
  meshes_.Refresh();
  // Read once per refresh rather than per particle, so a first collider added later in the frame
  // is noticed at the next Refresh.
  physicsEmpty_ = world_.GetSystem<PhysicsWorld>().colliderCount() == 0;
}

bool PhysicsParticleColliders::CastPhysics(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore,
                                           ParticleHit& hit) {
  if (physicsEmpty_) return false;
  const Vec3 delta = to - from;
  const float length = glm::length(delta);
  // A particle that hardly moves has no usable direction, and the division below would fail at
  // length zero.
  if (length < 1e-7f) return false;
  auto& physics = world_.GetSystem<PhysicsWorld>();
  const Ray ray(from, delta / length);
  const LayerMask mask(layerMask);
  RaycastHit first;
  // One nearest-hit query is enough for most outcomes; the query for all hits runs only when this
  // one lands on something accept refuses.
  if (!physics.Raycast(ray, length, first, mask, QueryTriggerInteraction::Ignore)) return false;
  auto accept = [&](const RaycastHit& h) {
    SceneObject* object = h.gameObject();
    if (!object || (ignore && object->transform().IsChildOf(ignore->transform()))) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    // Turns the distance along the ray into a fraction of the segment: a hit 0.2 along a length of
    // 0.5 gives 0.4.
    hit.fraction = h.distance / length;
    hit.object = object;
    return true;
  };
  if (accept(first)) return true;
  // The nearest was the spray's own body: look further along for the first that is not.
  for (const RaycastHit& h : physics.RaycastAll(ray, length, mask, QueryTriggerInteraction::Ignore)) {
    if (accept(h)) return true;
  }
  return false;
}

bool PhysicsParticleColliders::Cast(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore,
                                    ParticleHit& hit) {
  ParticleHit byPhysics, byMesh;
  const bool physicsHit = CastPhysics(from, to, layerMask, ignore, byPhysics);
  const bool meshHit = meshes_.Cast(from, to, layerMask, ignore, byMesh);
  if (!physicsHit && !meshHit) return false;
  // On equal fractions the physics hit wins.
  hit = (physicsHit && (!meshHit || byPhysics.fraction <= byMesh.fraction)) ? byPhysics : byMesh;
  return true;
}

}  // namespace engine
