#pragma once

#include "engine/core/Component.h"

// A button that spins once about its face each time it shows (2 seconds, real time, so a paused menu still
// spins it), then stands straight again.
class ButtonAnimation : public engine::Component {
  SNEAK_COMPONENT(ButtonAnimation)
 public:
  static constexpr float kSpinSeconds = 2;

  void OnEnable() override;
  void resetObject();
};
