#include "engine/ui/TouchButton.h"

#include "engine/ui/VirtualInput.h"

namespace engine::ui {

void TouchButton::Pressed(const PointerEventData&) {
  downSincePublish_ = true;
  onDown.Invoke();
}

void TouchButton::Released() { onUp.Invoke(); }

void TouchButton::Publish() {
  previous_ = published_;
  published_ = isHeld() || downSincePublish_;
  downSincePublish_ = false;
  PushButton(world(), inputName, published_);
}

}  // namespace engine::ui
