#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The first scene: stays up 2 seconds, starts the ad SDK, stays up 4 more and opens "Loading", where the
// persistent scene loader takes over.
class First final : public engine::Component {
  SNEAK_COMPONENT(First)
 public:
  void Start() override;

 private:
  engine::Routine Boot();
};
