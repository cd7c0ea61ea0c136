#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

// The level selection: one button and one lock icon per level of the level mode. Levels open strictly in
// order, up to the stored "LevelsUnlocked"; pressing an open level stores it as the level to play and loads the
// level mode. The scene starts every button locked; this only ever unlocks.
class locksunlock : public engine::Component {
  SNEAK_COMPONENT(locksunlock)
 public:
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  std::vector<engine::Ref<engine::SceneObject>> Locks;
  // The one place these key names are spelled out; the level mode reads them from here.
  static constexpr std::string_view LevelsUnlocked = "LevelsUnlocked";
  static constexpr std::string_view Temp_Level_Selected = "Temp_Level_Selected";
  // The level mode's build index.
  static constexpr int kLevelModeScene = 4;

  void OnEnable() override { CheckLevelsStatus_Manually(); }

  void CheckLevelsStatus_Manually();
  void SelectCurrentLevel(int levelno);
};
