#pragma once

// The scene supplies: `mopAnimator` (the spraying tool's Animator, controller "Mop"), `mop`, `waterParticles`
// (the spray's particle systems, not playing on awake) and `audioSource` (the looping spray sound). The spray
// button's onClick calls SprayOnOff.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

// The car-wash spray switch: on, the water flows, the spray sounds and the tool moves; off, all three stop.
class WaterSprayBtn : public engine::Component {
  SNEAK_COMPONENT(WaterSprayBtn)
 public:
  engine::Ref<engine::Animator> mopAnimator;
  engine::Ref<engine::SceneObject> mop;
  std::vector<engine::Ref<engine::ParticleSystem>> waterParticles;
  bool isButtonHeld = false;
  engine::Ref<engine::AudioSource> audioSource;

  void Update() override;
  void SprayOnOff();
};
