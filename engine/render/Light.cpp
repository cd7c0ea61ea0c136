/*
 * Chooses the main and shadow-casting lights, computes fog, and lets the scene's AmbientLight and
 * Fog components fill in the world's RenderSettings. Those components copy their fields when they
 * wake or are enabled, so a later change to a field does not reach the settings by itself.
 */
#include "engine/render/Light.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/AmbientLight.h"

namespace engine {

Vec3 Light::direction() const { return glm::normalize(transform().rotation() * math::kForward); }

Light* Light::Main(World& world) {
  Light* best = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

Light* Light::ShadowCaster(World& world) {
  Light* best = nullptr;
  // The bonus puts directional lights first at ordinary intensities: a directional light of 0.5
  // ranks 1000.5, a spot light of 8 ranks 8. On a tie the earlier light stays.
  auto rank = [](const Light& l) { return (l.type == LightType::Directional ? 1000.0f : 0.0f) + l.intensity; };
  for (Light* l : world.FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled() || l->shadows == LightShadows::None || l->type == LightType::Point) continue;
    if (!best || rank(*l) > rank(*best)) best = l;
  }
  return best;
}

float RenderSettings::FogAmount(float distance) const {
  if (!fog || distance <= 0) return 0;
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // With no room between start and end, fog becomes a hard step, which also avoids dividing by
      // zero. Otherwise 15 to 80 at distance 47.5 gives 32.5 / 65 = 0.5.
      if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
      return math::Clamp01((distance - fogStartDistance) / span);
    }
    case FogMode::Exponential: return 1 - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      const float d = fogDensity * distance;
      return 1 - std::exp(-d * d);
    }
  }
  return 0;
}

void AmbientLight::Awake() {
  RenderSettings& s = RenderSettings::Of(world());
  s.ambientLight = color;
  s.ambientIntensity = intensity;
}

void Fog::OnEnable() {
  RenderSettings& s = RenderSettings::Of(world());
  s.fog = true;
  s.fogColor = color;
  s.fogMode = mode;
  s.fogDensity = density;
  s.fogStartDistance = startDistance;
  s.fogEndDistance = endDistance;
}

void Fog::OnDisable() { RenderSettings::Of(world()).fog = false; }

}  // namespace engine
