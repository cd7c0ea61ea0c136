/*
 * Builds the starting list of switches, which RemoteConfigHandler installs as the client's
 * defaults and later updates in place; a key left out here gets no default from it and is not
 * copied back.
 */
#include "game/services/RemoteConfigs.h"

RemoteConfigs RemoteConfigs::GameDefaults() {
  using namespace RemoteKeys;
  return RemoteConfigs{{
      {Max_Small_Banner_AD, true},
      {Max_Big_Banner_AD, true},
      {Max_AppOpenAD_Minimize, true},
      {Max_FirstTime_AppOpen, true},
      {Max_Play_Button_Ad, false},
      {Max_SettingsButton_AD, false},
      {Max_PauseButton_AD, false},
      {Max_HomeButton_AD, false},
      {Max_RestartButton_AD, false},
      {Max_LevelComplete_AD, false},
      {Max_LevelFailed_AD, false},
      {Max_NextButton_AD, false},
      {AdAfterTime, false},
      {ChangeFreeplayAdTimeTo_60Sec, false},
  }};
}
