/*
 * Passes the hits of one particle collision message on to the surface: GetCollisionEvents fills
 * the buffer sized in Start, each hit point goes to UpdateVertexColors, and the remaining dirt is
 * recalculated once, after the whole batch.
 */
#include "game/chores/ParticleCollision.h"

#include <span>

#include "engine/core/SceneObject.h"
#include "game/chores/CleanableObject.h"

void ParticleCollision::Start() {
  if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
  // The floor of 0 keeps a negative maxParticles from converting to a huge size_t.
  if (particleSystem) collisionEvents.resize(static_cast<size_t>(std::max(particleSystem->maxParticles, 0)));
}

void ParticleCollision::OnParticleCollision(engine::SceneObject& other) {
  CleanableObject* surface = other.GetComponent<CleanableObject>();
  if (!surface || !particleSystem) return;
  const int count = particleSystem->GetCollisionEvents(other, std::span(collisionEvents));
  for (int i = 0; i < count; ++i) surface->UpdateVertexColors(collisionEvents[static_cast<size_t>(i)].intersection);
  surface->remainingDirt = surface->CalculateRemainingDirt();
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ParticleCollision, [](auto& r) { r.Field("particleSystem", &ParticleCollision::particleSystem); });
