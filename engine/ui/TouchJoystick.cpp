/*
 * Turns the finger's position into a stick vector kept in live_, which Publish() copies to value_
 * and pushes, so readers of value_ see no change between publishes.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {

void TouchJoystick::Track(Vec2 position) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect& r = rect->screenRect();
  // A 200 by 100 rect with range 1 gives radius 50, so a finger 25 right of centre yields (0.5,
  // 0). The floor of 1 prevents division by zero on an empty rect.
  const float radius = std::max(0.5f * std::min(r.width, r.height) * range, 1.0f);
  Vec2 v = (position - r.center()) / radius;
  if (float len = glm::length(v); len > 1) v /= len;
  live_ = v;
  if (RectTransform* h = handle.Get())
    h->SetAnchoredPosition(v * 0.5f * std::min(rect->size().x, rect->size().y) * range);
}

void TouchJoystick::Released() {
  live_ = {0, 0};
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

void TouchJoystick::Publish() {
  value_ = live_;
  PushAxis(world(), inputName, value_);
}

SNEAK_REFLECT(TouchJoystick, [](auto& r) {
  r.Field("inputName", &TouchJoystick::inputName);
  r.Field("range", &TouchJoystick::range);
  r.Field("handle", &TouchJoystick::handle);
});

}  // namespace engine::ui
