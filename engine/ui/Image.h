#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by name; empty draws a plain rectangle of `color`) with an optional fill, e.g. a loading bar.
class Image final : public Graphic {
  SNEAK_COMPONENT(Image)
 public:
  std::string sprite;
  // 0 to 1; the renderer draws that part of the image along `fillMethod`.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }
  ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
  bool preserveAspect = false;

 private:
  friend struct ImageReflection;
  float fillAmount_ = 1;
};

}  // namespace engine::ui
