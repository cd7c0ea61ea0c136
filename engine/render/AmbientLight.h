#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Lets a scene set its own ambient light: writes RenderSettings when it wakes.
class AmbientLight final : public Component {
  SNEAK_COMPONENT(AmbientLight)
 public:
  Color color{0.4f, 0.4f, 0.45f, 1};
  float intensity = 1;

  void Awake() override;
};

}  // namespace engine
