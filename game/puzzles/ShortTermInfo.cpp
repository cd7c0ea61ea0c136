#include "game/puzzles/ShortTermInfo.h"

void ShortTermInfo::ShowInformation(const std::string& info) {
  if (canvasGroup) canvasGroup->alpha = 1;
  if (infoText) infoText->SetText(info);
  CancelInvoke();
  Invoke("HideInformation", kShowSeconds, [this] { HideInformation(); });
}

void ShortTermInfo::HideInformation() {
  if (canvasGroup) canvasGroup->alpha = 0;
}
