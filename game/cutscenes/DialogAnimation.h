#pragma once

#include "engine/core/Component.h"

// A dialog panel that slides in from a screen edge drawn at random each time it is shown (2 s), and slides out
// towards another random side before it hides (1.25 s). The close control calls exitAnimation().
class DialogAnimation : public engine::Component {
  SNEAK_COMPONENT(DialogAnimation)
 public:
  static constexpr float kSlideInSeconds = 2.0f;
  static constexpr float kSlideOutSeconds = 1.25f;

  void OnEnable() override;
  void exitAnimation();
  void hideObject();

  // Which edge (0 right, 1 left, 2 bottom, 3 top): a number from 1 to 9999, modulo 4.
  static int DrawSide();
};
