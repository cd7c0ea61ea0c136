#pragma once

// The scene supplies: this component on the spray's ParticleSystem object (or `particleSystem` set), with the
// system's collision module on and its messages sent.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

// Turns the spray's drops landing on a CleanableObject into cleaning hits where they land.
class ParticleCollision : public engine::Component {
  SNEAK_COMPONENT(ParticleCollision)
 public:
  engine::Ref<engine::ParticleSystem> particleSystem;
  std::vector<engine::Particle> enterParticles;
  std::vector<engine::ParticleCollisionEvent> collisionEvents;

  void Start() override;
  void OnParticleCollision(engine::SceneObject& other) override;
};
