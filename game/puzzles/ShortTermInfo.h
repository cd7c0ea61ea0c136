#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

// The transient message line: a sentence that stays for 4 seconds. A new message replaces the old one and
// restarts the 4 seconds.
class ShortTermInfo : public Singleton<ShortTermInfo> {
  SNEAK_COMPONENT(ShortTermInfo)
 public:
  static constexpr float kShowSeconds = 4.0f;

  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Text> infoText;

  void ShowInformation(const std::string& info);
  void HideInformation();
};
