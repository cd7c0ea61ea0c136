/*
 * Shows a card until it has been dismissed once. Start reads the saved flag, Update holds the card
 * back while waitWhileShown is active and then measures time and distance, and Dismiss saves the
 * flag and ends the updates' work.
 */
#include "game/core/HowToPlayOverlay.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void HowToPlayOverlay::Start() {
  showing_ = engine::Prefs::GetInt(std::string(kSeenKey), 0) != 1;
  // Behind a cutscene the card waits for Update to bring it up once the cutscene is over.
  if (panel) panel->SetActive(showing_ && !waitWhileShown);
  if (player) start_ = player->transform().position();
}

void HowToPlayOverlay::Update() {
  if (!showing_) return;
  const engine::SceneObject* wait = waitWhileShown.Get();
  const bool waiting = wait && wait->activeInHierarchy();
  // Equal values mean the panel is in the wrong state (shown while waiting, or hidden when not),
  // so SetActive runs only on a change.
  if (panel && panel->activeSelf() == waiting) panel->SetActive(!waiting);
  if (waiting) {
    // Movement during the wait must not count towards walkToDismiss.
    if (player) start_ = player->transform().position();
    return;
  }
  shownFor_ += engine::Time::Get().deltaTime();
  const bool walked = player && engine::math::Distance(player->transform().position(), start_) >= walkToDismiss;
  if (walked || shownFor_ >= showSeconds) Dismiss();
}

void HowToPlayOverlay::Dismiss() {
  showing_ = false;
  if (panel) panel->SetActive(false);
  engine::Prefs::SetInt(std::string(kSeenKey), 1);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(HowToPlayOverlay, [](auto& r) {
  r.Field("panel", &HowToPlayOverlay::panel);
  r.Field("player", &HowToPlayOverlay::player);
  r.Field("waitWhileShown", &HowToPlayOverlay::waitWhileShown);
  r.Field("showSeconds", &HowToPlayOverlay::showSeconds);
  r.Field("walkToDismiss", &HowToPlayOverlay::walkToDismiss);
  r.Method("Dismiss", &HowToPlayOverlay::Dismiss);
});
