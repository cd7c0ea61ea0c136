#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The classic HUD's top line: which mode and level this is, and the "Coins" balance as it changes.
class ClassicLevelInfo : public engine::Component {
  SNEAK_COMPONENT(ClassicLevelInfo)
 public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Text> coinsText;

  void Start() override;
  void Update() override;

 private:
  int shownCoins_ = -1;
};
