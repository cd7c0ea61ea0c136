#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// On a pause panel: pausing the game pauses every sound that is playing now, and resuming resumes exactly
// those. A sound started during the pause (the click of a panel button) is not touched by the resume, and a
// source that has gone away meanwhile is skipped.
class PausePanelSoundHandler : public engine::Component {
  SNEAK_COMPONENT(PausePanelSoundHandler)
 public:
  std::vector<engine::Ref<engine::AudioSource>> AllAudioSources;
  std::vector<engine::Ref<engine::AudioSource>> EnabledAudioSources;
  int32_t enabled = 0;

  // false pauses, true resumes.
  void TurnSoundOnOff(bool state);
};
