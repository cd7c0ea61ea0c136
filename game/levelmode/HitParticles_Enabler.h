#pragma once

#include "engine/core/Component.h"

// Hit sparks that clear themselves away two seconds (game time) after they start.
class HitParticles_Enabler : public engine::Component {
  SNEAK_COMPONENT(HitParticles_Enabler)
 public:
  void Start() override;

 private:
  engine::Routine RemoveLater();
};
