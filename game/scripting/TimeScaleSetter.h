#pragma once

#include "engine/core/Component.h"

// Lets a scene event set the game's time scale: the house's pause button stops the world behind its panel
// (its resume sets the scale back to 1).
class TimeScaleSetter : public engine::Component {
  SNEAK_COMPONENT(TimeScaleSetter)
 public:
  void SetTimeScale(float scale);
};
