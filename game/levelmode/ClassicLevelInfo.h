#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The classic HUD's corner: which mode and level this is, the "Coins" balance and how many of the mode's
// levels are cleared ("clearLevelsMode0" + mode), as they change.
class ClassicLevelInfo : public engine::Component {
  SNEAK_COMPONENT(ClassicLevelInfo)
 public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Text> coinsText;
  engine::Ref<engine::ui::Text> clearedText;

  void Start() override;
  void Update() override;

 private:
  int shownCoins_ = -1;
  int shownCleared_ = -1;
};
