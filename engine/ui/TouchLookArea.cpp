/*
 * Adds up drag deltas as they arrive and publishes their scaled sum.
 */
#include "engine/ui/TouchLookArea.h"

#include "engine/content/Reflect.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {

void TouchLookArea::Publish() {
  delta_ = pending_ * sensitivity;
  // Without this reset a resting finger would go on reporting its old movement.
  pending_ = {0, 0};
  PushAxis(world(), inputName, delta_);
}

SNEAK_REFLECT(TouchLookArea, [](auto& r) {
  r.Field("inputName", &TouchLookArea::inputName);
  r.Field("sensitivity", &TouchLookArea::sensitivity);
});

}  // namespace engine::ui
