#pragma once

#include "engine/core/Event.h"
#include "engine/ui/TouchControl.h"

namespace engine::ui {

// An on-screen button that is held rather than clicked (jump, crouch, sprint). `onDown` and `onUp` fire at
// the press and the release; the per-frame flags follow the published frame.
class TouchButton final : public TouchControl {
  SNEAK_COMPONENT(TouchButton)
 public:
  Event onDown;
  Event onUp;

  bool pressed() const { return published_; }
  bool pressedThisFrame() const { return published_ && !previous_; }
  bool releasedThisFrame() const { return !published_ && previous_; }

 protected:
  void Pressed(const PointerEventData&) override;
  void Released() override;
  void Publish() override;

 private:
  bool downSincePublish_ = false;  // a tap shorter than a frame still counts for one frame
  bool published_ = false;
  bool previous_ = false;
};

}  // namespace engine::ui
