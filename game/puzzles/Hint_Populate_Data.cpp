#include "game/puzzles/Hint_Populate_Data.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void Hint_Populate_Data::Start() {
  if (enableOnStart) enableHints = true;
  if (!enableHints) return;
  previousHint = -1;
  StartRoutine(Cycle());
}

engine::Routine Hint_Populate_Data::Cycle() {
  // The pick never takes the last line, so with fewer than three lines a new line can never differ from the
  // one shown; then the first line simply stays up instead of the cycle spinning without a wait.
  const int choices = static_cast<int>(hint_data.size()) - 1;
  while (true) {
    if (choices < 2) {
      if (choices == 1) {
        display_hintNumber = 0;
        if (auto* label = GetComponent<engine::ui::Text>()) label->SetText("Hint: " + hint_data[0]);
      }
      co_return;
    }
    display_hintNumber = engine::Random::Get().Range(0, choices);
    if (display_hintNumber == previousHint) continue;
    if (auto* label = GetComponent<engine::ui::Text>()) {
      label->SetText("Hint: " + hint_data[static_cast<size_t>(display_hintNumber)]);
    }
    previousHint = display_hintNumber;
    co_await engine::WaitForSeconds{2};
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(Hint_Populate_Data, [](auto& r) {
  r.Field("hint_data", &Hint_Populate_Data::hint_data);
  r.Field("enableOnStart", &Hint_Populate_Data::enableOnStart);
});
