/*
 * Starts a routine on each enable that waits, lowers the alpha frame by frame and then switches
 * the object off.
 */
#include "game/menus/HideAfterSeconds.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

void HideAfterSeconds::OnEnable() {
  SetAlpha(1);
  StartRoutine(ShowThenHide());
}

void HideAfterSeconds::Hide() {
  SetAlpha(1);  // shown whole the next time
  gameObject().SetActive(false);
}

void HideAfterSeconds::SetAlpha(float alpha) {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = alpha;
}

engine::Routine HideAfterSeconds::ShowThenHide() {
  co_await engine::WaitForSecondsRealtime{seconds};
  // With a fade of 0.3, a `t` of 0.15 gives alpha 0.5. A fade of 0 skips the loop, so nothing is
  // divided by zero.
  for (float t = 0; t < fade;) {
    SetAlpha(1 - t / fade);
    co_await engine::NextFrame{};
    t += engine::Time::Get().unscaledDeltaTime();
  }
  Hide();
}

SNEAK_REFLECT(HideAfterSeconds, [](auto& r) {
  r.Field("seconds", &HideAfterSeconds::seconds);
  r.Field("fade", &HideAfterSeconds::fade);
  r.Method("Hide", &HideAfterSeconds::Hide);
});
