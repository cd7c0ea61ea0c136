#pragma once

#include <string>
#include <vector>

// One remote switch: its key and its value (the default until the server's value has been fetched and
// activated).
struct Config {
  std::string key;
  bool value = false;
};

// The switches the game installs as defaults, in order.
struct RemoteConfigs {
  std::vector<Config> configs;

  // Every switch the game reads, with the defaults we ship: banners on, the app-open ads on, every
  // interstitial off until the server turns it on. A player who never reaches the server sees banners and
  // nothing that interrupts play.
  static RemoteConfigs GameDefaults();
};

// The keys, spelled as the server knows them.
namespace RemoteKeys {
inline constexpr const char* Max_Small_Banner_AD = "Max_Small_Banner_AD";
inline constexpr const char* Max_Big_Banner_AD = "Max_Big_Banner_AD";
inline constexpr const char* Max_AppOpenAD_Minimize = "Max_AppOpenAD_Minimize";
inline constexpr const char* Max_FirstTime_AppOpen = "Max_FirstTime_AppOpen";
inline constexpr const char* Max_Play_Button_Ad = "Max_Play_Button_Ad";
inline constexpr const char* Max_SettingsButton_AD = "Max_SettingsButton_AD";
inline constexpr const char* Max_PauseButton_AD = "Max_PauseButton_AD";
inline constexpr const char* Max_HomeButton_AD = "Max_HomeButton_AD";
inline constexpr const char* Max_RestartButton_AD = "Max_RestartButton_AD";
inline constexpr const char* Max_LevelComplete_AD = "Max_LevelComplete_AD";
inline constexpr const char* Max_LevelFailed_AD = "Max_LevelFailed_AD";
inline constexpr const char* Max_NextButton_AD = "Max_NextButton_AD";
inline constexpr const char* AdAfterTime = "AdAfterTime";
inline constexpr const char* ChangeFreeplayAdTimeTo_60Sec = "ChangeFreeplayAdTimeTo_60Sec";
}  // namespace RemoteKeys
