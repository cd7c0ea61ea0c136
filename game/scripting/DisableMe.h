#pragma once

#include "engine/core/Component.h"

// Removes its object `time` seconds (game time) after each activation: destroys it, or with `destroy` off
// deactivates it. Deactivating the object first cancels the wait; the next activation starts a fresh one.
class DisableMe : public engine::Component {
  SNEAK_COMPONENT(DisableMe)
 public:
  bool destroy = true;
  float time = 2;

  void OnEnable() override;

 private:
  engine::Routine RemoveLater();
};
