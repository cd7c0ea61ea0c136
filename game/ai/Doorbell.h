#pragma once

// The scene supplies: a SimpleInteractableObj on the doorbell whose interaction event calls DoorbellSound.

#include "engine/core/Component.h"

// The front-door bell: it rings, sends the Mother to the door (she ignores it while busy) and completes the
// doorbell hint, on every press.
class Doorbell : public engine::Component {
  SNEAK_COMPONENT(Doorbell)
 public:
  void DoorbellSound();
};
