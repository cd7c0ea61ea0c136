#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class LightType { Directional };

// A light. A directional light shines along its Transform's +Z; only its rotation matters.
class Light final : public Component {
  SNEAK_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;

  // The direction the light travels, in world space.
  Vec3 direction() const;
  // The brightest enabled directional light, or null (the renderer then uses ambient light only).
  static Light* Main(World& world);
};

// Scene-wide lighting: the ambient light every surface gets whatever its facing.
class RenderSettings final : public WorldSystem {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Of(World& world) { return world.GetSystem<RenderSettings>(); }

  Color ambientLight{0.4f, 0.4f, 0.45f, 1};
  float ambientIntensity = 1;
};

}  // namespace engine
