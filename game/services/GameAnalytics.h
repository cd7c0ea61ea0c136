#pragma once

#include <string>
#include <string_view>

// The game's analytics events. Every event is logged only while the ad manager exists: a scene opened
// without the persistent objects (a gameplay scene started directly) logs nothing at all.
class GameAnalytics {
 public:
  static void LogEvent(std::string_view name);

  // "Pibo_Level_" + level + suffix ("_Start", "_Paused", "_Resume", "_Complete", "_Failed", "_Home",
  // "_Restart", "_Next"); the level is the stored "Temp_Level_Selected", counted from 0.
  static std::string LevelModeEvent(int level, std::string_view suffix);
  // "Mode0" + mode + "_Level0" + level + suffix ("_Start", "_Pause", "_Resume", "_Restart", "_Home", "_Next",
  // "_Win"); mode and level are the stored "Mode" (default 1) and "selectedLevel" (default 0). The zeros are
  // always there: mode 1, level 12 gives "Mode01_Level012".
  static std::string ClassicEvent(int mode, int level, std::string_view suffix);
};

// The fixed event names.
namespace AnalyticsEvents {
inline constexpr const char* Zem_Pibo_Game_Start = "Zem_Pibo_Game_Start";
inline constexpr const char* Zem_Pibo_Game_Paused = "Zem_Pibo_Game_Paused";
inline constexpr const char* Zem_Pibo_Game_Resume = "Zem_Pibo_Game_Resume";
inline constexpr const char* Zem_Pibo_Game_Restart = "Zem_Pibo_Game_Restart";
inline constexpr const char* Zem_Pibo_Home = "Zem_Pibo_Home";
inline constexpr const char* Zem_Pibo_Game_Complete = "Zem_Pibo_Game_Complete";
inline constexpr const char* Zem_Pibo_Game_Failed = "Zem_Pibo_Game_Failed";
inline constexpr const char* Zem_Pibo_Game_AdAfterTime = "Zem_Pibo_Game_AdAfterTime";
inline constexpr const char* Kestros_Mode_Selected = "Kestros_Mode_Selected";
inline constexpr const char* Zem_Pibo_Mode_Selected = "Zem_Pibo_Mode_Selected";
inline constexpr const char* PiboDravos_Mode_Selected = "PiboDravos_Mode_Selected";
inline constexpr const char* Settings_Button_Clicked = "Settings_Button_Clicked";
inline constexpr const char* ad_impression = "ad_impression";
}  // namespace AnalyticsEvents
