#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Fires `onenablecall` on each activation and `ondisablecall` on each deactivation.
class MYSceneEvents : public engine::Component {
  SNEAK_COMPONENT(MYSceneEvents)
 public:
  engine::Event onenablecall;
  engine::Event ondisablecall;

  void OnEnable() override { onenablecall.Invoke(); }
  void OnDisable() override { ondisablecall.Invoke(); }
};
