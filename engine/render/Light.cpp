#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"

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

}  // namespace engine
