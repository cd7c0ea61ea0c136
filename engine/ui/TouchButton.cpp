/*
 * Latches presses as they arrive and folds the latch into one held flag per publish, which it
 * pushes under the control's input name.
 */
#include "engine/ui/TouchButton.h"

#include "engine/content/Reflect.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {

void TouchButton::Pressed(const PointerEventData&) {
  downSincePublish_ = true;
  onDown.Invoke();
}

void TouchButton::Released() { onUp.Invoke(); }

void TouchButton::Publish() {
  previous_ = published_;
  // A press and release between two publishes still gives true here, then false at the next
  // publish.
  published_ = isHeld() || downSincePublish_;
  downSincePublish_ = false;
  PushButton(world(), inputName, published_);
}

SNEAK_REFLECT(TouchButton, [](auto& r) {
  r.Field("inputName", &TouchButton::inputName);
  r.Field("onDown", &TouchButton::onDown);
  r.Field("onUp", &TouchButton::onUp);
});

}  // namespace engine::ui
