#pragma once

#include <string_view>

// Key names and switches of the episode menu family.
class Constant {
 public:
  static constexpr std::string_view MenuMusic = "MenuMusic";
  static constexpr std::string_view Sound = "Sound";
  // The store package the episode menu's rate link opens.
  static constexpr std::string_view PackageName = "com.sneakout.game";

  // Stores 1 (true) or 0 (false) under "MenuMusic"; 1 means the menu music is off.
  static void SetMusicStatus(bool state);
  static bool GetMusicStatus();
  // Stores 1 or 0 under "Sound".
  static void SetSoundStatus(bool state);
  static bool GetSoundStatus();
};
