#pragma once

#include "engine/fx/ParticleColliders.h"

namespace engine {

// Particles against the physics world's colliders (solid ones; trigger volumes let water through) as well as
// the scene's meshes, whichever is nearer along the path, so a car with a collider and a painted mesh gets
// wet either way. Installed by default when the engine is built with physics.
class PhysicsParticleColliders final : public ParticleColliders {
 public:
  explicit PhysicsParticleColliders(World& world) : world_(world), meshes_(world) {}
  bool Cast(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore, ParticleHit& hit) override;
  void Refresh() override;

 private:
  bool CastPhysics(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore, ParticleHit& hit);
  World& world_;
  MeshParticleColliders meshes_;
  bool physicsEmpty_ = true;  // no collider at all: skip the ray casts
};

}  // namespace engine
