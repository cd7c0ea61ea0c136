#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The episode menu's timed loading screen: after `LoadingScreenTime` seconds it opens "MainMenu", or, once the
// episode menu has started a level, the episode gameplay scene for "Selected_level".
class LoadingSce final : public engine::Component {
  SNEAK_COMPONENT(LoadingSce)
 public:
  float LoadingScreenTime = 3;
  // Cleared by the episode menu's first level start and never set again in this run: from then on every
  // loading screen of the episode family continues to gameplay.
  static inline bool menuOrGamePlay = true;

  void Start() override;

 private:
  engine::Routine Continue();
};
