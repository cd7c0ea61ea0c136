#pragma once

#include <string>

// Scene-change flags that survive scene changes because they are static; set once per run.
struct currentSceneChangeDetails {
  // The scene the timed loading screen opens by name.
  static inline std::string sceneName = "MainMenu";
  static inline bool ShowAd = false;
  static inline bool firstOpen = true;
  static inline bool MainMenuBackFromGamePlay = true;
  static inline bool CharSelectFromGamePlay = true;
  static inline bool LevelSelectFromGamePlay = true;
  static inline bool GotoModesFromGameplay = false;
};
