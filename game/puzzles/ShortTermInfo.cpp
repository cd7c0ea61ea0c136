/*
 * Shows and hides a message line through the alpha of its canvas group, without deactivating the
 * object.
 */
#include "game/puzzles/ShortTermInfo.h"

void ShortTermInfo::ShowInformation(const std::string& info) {
  if (canvasGroup) canvasGroup->alpha = 1;
  if (infoText) infoText->SetText(info);
  // Drops the hide still pending from an earlier message. Without this, a message shown 3 seconds
  // after another would vanish after 1 second.
  CancelInvoke();
  Invoke("HideInformation", kShowSeconds, [this] { HideInformation(); });
}

void ShortTermInfo::HideInformation() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ShortTermInfo, [](auto& r) {
  r.Field("canvasGroup", &ShortTermInfo::canvasGroup);
  r.Field("infoText", &ShortTermInfo::infoText);
  r.Method("ShowInformation", &ShortTermInfo::ShowInformation);
  r.Method("HideInformation", &ShortTermInfo::HideInformation);
});
