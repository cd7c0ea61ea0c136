#pragma once

#include <string_view>

namespace engine::tween {

// Easing curves: each maps progress 0..1 to an eased 0..1 (Back and Elastic overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease every tween gets unless told otherwise: quick at first, settling gently at the end, which suits
// doors, drawers, dialogs and spinning buttons alike.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress; t is clamped to 0..1 and the curve gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

// Names as content files write them: "Linear", "OutQuad", "InOutBack", also the "easeOutQuad" and
// "linear" spellings. False for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace engine::tween
