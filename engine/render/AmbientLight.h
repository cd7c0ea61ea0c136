#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"

namespace engine {

// Lets a scene set its own ambient light: writes RenderSettings when it wakes.
class AmbientLight final : public Component {
  SNEAK_COMPONENT(AmbientLight)
 public:
  Color color{0.4f, 0.4f, 0.45f, 1};
  float intensity = 1;

  void Awake() override;
};

// Lets a scene have fog (the garden's haze): writes RenderSettings when it is enabled, and takes the fog away
// again when it is disabled.
class Fog final : public Component {
  SNEAK_COMPONENT(Fog)
 public:
  Color color{0.7f, 0.75f, 0.8f, 1};
  FogMode mode = FogMode::Linear;
  float density = 0.02f;
  float startDistance = 15;
  float endDistance = 80;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
