#pragma once

#include "engine/ui/TouchControl.h"

namespace engine::ui {

// A camera-look area: the finger's movement in pixels since the previous frame, times `sensitivity`.
class TouchLookArea final : public TouchControl {
  SNEAK_COMPONENT(TouchLookArea)
 public:
  TouchLookArea() { inputName = "Look"; }
  float sensitivity = 1;

  // Movement published for this frame (zero when the finger rests or is lifted).
  Vec2 delta() const { return delta_; }

 protected:
  void Moved(const PointerEventData& data) override { pending_ += data.delta; }
  void Publish() override;

 private:
  Vec2 pending_{0, 0};
  Vec2 delta_{0, 0};
};

}  // namespace engine::ui
