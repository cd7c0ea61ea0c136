#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// A short message that shows for `seconds`, fades out over `fade` and hides itself (the bar saying the player
// has not enough coins). Counted in real time, so it also goes while an ad holds the game. Fades through the
// object's canvas group when it has one.
class HideAfterSeconds : public engine::Component {
  SNEAK_COMPONENT(HideAfterSeconds)
 public:
  float seconds = 2;
  float fade = 0.3f;

  void OnEnable() override;
  void Hide();

 private:
  engine::Routine ShowThenHide();
  void SetAlpha(float alpha);
};
