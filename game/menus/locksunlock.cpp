/*
 * Opens level buttons from the stored progress and starts the level that is pressed.
 * CheckLevelsStatus_Manually unlocks and wires the buttons; a press reaches SelectCurrentLevel,
 * which stores the choice before it asks for the scene.
 */
#include "game/menus/locksunlock.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "game/core/LoadingScript.h"

void locksunlock::CheckLevelsStatus_Manually() {
  // The stored value is the highest open index, not a count: 0 opens button 0, and 2 opens buttons
  // 0 to 2.
  const int unlocked = engine::Prefs::GetInt(LevelsUnlocked, 0);
  for (int i = 0; i <= unlocked && i < static_cast<int>(buttons.size()); ++i) {
    const size_t at = static_cast<size_t>(i);
    if (buttons[at]) buttons[at]->interactable = true;
    if (at < Locks.size() && Locks[at]) Locks[at]->SetActive(false);
  }
  // Every button, locked or not, calls its own level; a locked one cannot be pressed.
  for (size_t j = 0; j < buttons.size(); ++j) {
    if (!buttons[j]) continue;
    // This runs at every enable, so without the clearing a button would gather one more listener
    // each time and a single press would load the level repeatedly.
    buttons[j]->onClick.RemoveAllListeners();
    engine::Ref<locksunlock> self(this);
    const int level = static_cast<int>(j);
    buttons[j]->onClick.AddListener([self, level] {
      if (self) self->SelectCurrentLevel(level);
    });
  }
}

void locksunlock::SelectCurrentLevel(int levelno) {
  engine::Prefs::SetInt(Temp_Level_Selected, levelno);
  LoadingScript::Instance().loadscene(kLevelModeScene);
}

SNEAK_REFLECT(locksunlock, [](auto& r) {
  r.Field("buttons", &locksunlock::buttons);
  r.Field("Locks", &locksunlock::Locks);
  r.Method("CheckLevelsStatus_Manually", &locksunlock::CheckLevelsStatus_Manually);
  r.Method("SelectCurrentLevel", &locksunlock::SelectCurrentLevel);
});
