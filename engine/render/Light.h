#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light. A directional light shines along its Transform's +Z (only its rotation matters); a point light
// shines all round from where it stands, fading to nothing at `range`; a spot light is a point light limited to
// a cone of `spotAngle` degrees about its +Z.
//
// One light per scene casts shadows: the brightest enabled directional or spot light whose `shadows` is not
// None (a directional one first). The window draws up to eight point and spot lights, those nearest the camera.
class Light final : public Component {
  SNEAK_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;      // point and spot lights: metres
  float spotAngle = 60;  // spot lights: the whole cone, degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;  // 0: shadows invisible, 1: only ambient light in the shadow
  // Directional shadows cover this far round the camera's view (metres).
  float shadowDistance = 30;

  // The direction the light travels, in world space.
  Vec3 direction() const;
  // The brightest enabled directional light, or null (the renderer then uses ambient light only).
  static Light* Main(World& world);
  // The light that casts shadows now (see above), or null.
  static Light* ShadowCaster(World& world);
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting: the ambient light every surface gets whatever its facing, and fog.
class RenderSettings final : public WorldSystem {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Of(World& world) { return world.GetSystem<RenderSettings>(); }

  Color ambientLight{0.4f, 0.4f, 0.45f, 1};
  float ambientIntensity = 1;

  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  FogMode fogMode = FogMode::Linear;
  float fogDensity = 0.02f;     // exponential modes
  float fogStartDistance = 15;  // linear: clear up to here
  float fogEndDistance = 80;    // linear: only fog from here on
  // How much fog covers a point `distance` metres from the camera: 0 none, 1 only fog.
  float FogAmount(float distance) const;
};

}  // namespace engine
