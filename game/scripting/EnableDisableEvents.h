#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Fires `Onenable` on each activation (and from ENABLE()), `Ondisable` on each deactivation (and DISABLE()).
class EnableDisableEvents : public engine::Component {
  SNEAK_COMPONENT(EnableDisableEvents)
 public:
  engine::Event Onenable;
  engine::Event Ondisable;

  void OnEnable() override { ENABLE(); }
  void OnDisable() override { DISABLE(); }
  void ENABLE() { Onenable.Invoke(); }
  void DISABLE() { Ondisable.Invoke(); }
};
