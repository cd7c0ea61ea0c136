#pragma once

#include <string_view>

#include "engine/core/Component.h"

// Names of three preference keys shared by the sound manager and the house-mode cash display.
class SharedPref : public engine::Component {
  SNEAK_COMPONENT(SharedPref)

  static constexpr std::string_view MusicLevel = "MusicLevel";
  static constexpr std::string_view SoundLevel = "SoundLevel";
  static constexpr std::string_view Coins = "Coins";
};
