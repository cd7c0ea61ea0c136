#pragma once

#include <vector>

#include "game/audio/Sounds.h"

// The house mode's sound table, a data asset. `SetName` asks the editor to label each entry with the name
// of its id; nothing reads the labels while the game runs.
struct SoundData {
  bool SetName = false;
  std::vector<Sounds> sounds;

  // The editor's convenience, for tools that write the asset.
  void ApplyNames();
};
