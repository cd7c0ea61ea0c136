#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/TouchControl.h"

namespace engine::ui {

class RectTransform;

// A movement stick: a finger pressed inside its rect and dragged gives a direction in [-1, 1]^2, the
// offset from the rect's centre divided by `range` times half the rect's smaller side, clamped to the unit
// circle. Letting go returns it to zero. The handle, if set, follows the finger.
class TouchJoystick final : public TouchControl {
  SNEAK_COMPONENT(TouchJoystick)
 public:
  TouchJoystick() { inputName = "Move"; }
  float range = 1;
  Ref<RectTransform> handle;

  // The value published for this frame.
  Vec2 value() const { return value_; }
  // The value as of the last pointer event.
  Vec2 liveValue() const { return live_; }

 protected:
  void Pressed(const PointerEventData& data) override { Track(data.position); }
  void Moved(const PointerEventData& data) override { Track(data.position); }
  void Released() override;
  void Publish() override;

 private:
  void Track(Vec2 position);
  Vec2 live_{0, 0};
  Vec2 value_{0, 0};
};

}  // namespace engine::ui
