#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// A full-screen black image that fades away as a scene opens: 2.5 steps of 255 a frame (102 frames, however
// long a frame is), then the object goes (or, without `isDestroyed`, only the image is switched off).
class BrightUp : public engine::Component {
  SNEAK_COMPONENT(BrightUp)
 public:
  static constexpr float kStep = 2.5f;

  bool isDestroyed = true;
  engine::Ref<engine::ui::Image> image;
  float currentTrans = 255;

  void OnEnable() override;
  void LateUpdate() override;
};
