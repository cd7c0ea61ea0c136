#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundName.h"

// One entry of the house mode's sound table.
struct Sounds {
  std::string name;  // a label for the people editing the table
  SoundName soundName = SoundName::None;
  std::shared_ptr<engine::AudioClip> clip;
  bool loop = false;
};
