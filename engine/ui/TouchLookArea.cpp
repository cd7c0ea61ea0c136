#include "engine/ui/TouchLookArea.h"

#include "engine/ui/VirtualInput.h"

namespace engine::ui {

void TouchLookArea::Publish() {
  delta_ = pending_ * sensitivity;
  pending_ = {0, 0};
  PushAxis(world(), inputName, delta_);
}

}  // namespace engine::ui
