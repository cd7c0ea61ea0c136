/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Pointer
 * input becomes a fraction of the slider's screen rect, then a value, and ends in Set like a call
 * from code does. Set is where clamping, the change check, the redraw and the event happen, in
 * that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
  // NaN fails every comparison, so it would slip through the clamp and never equal the stored
  // value.
  if (std::isnan(v)) v = min_;
  // Ordering the bounds lets a range run backwards, such as min 10 and max 0.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = v < lo ? lo : (v > hi ? hi : v);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  // Tested after clamping and rounding, so dragging past an end or within one whole step fires no
  // repeated events.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}
void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  SetValue(value_);
}

// An empty range gives 0 instead of dividing by zero; 15 between 10 and 20 gives 0.5.
float Slider::normalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * math::Clamp01(t)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Indexes the anchors, 0 for x and 1 for y; the other axis keeps its layout.
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    // The fill grows from the starting end: at t = 0.25 it spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    fill->anchorMin[axis] = reversed ? 1 - t : 0;
    fill->anchorMax[axis] = reversed ? 1 : t;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
  }
}

void Slider::SetFromPointer(Vec2 position) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect || !IsInteractable()) return;
  const Rect& r = rect->screenRect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 after the
  // right-to-left flip. A rect without size gives 0 before the flip. Values outside 0 to 1 are
  // clamped by SetNormalizedValue.
  float t =
      vertical ? (r.height > 0 ? (position.y - r.y) / r.height : 0) : (r.width > 0 ? (position.x - r.x) / r.width : 0);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  // Selection comes first, so select handlers run before the value moves. Both steps check
  // IsInteractable themselves.
  Selectable::OnPointerDown(data);
  SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

SNEAK_REFLECT_ENUM(SliderDirection, {{"LeftToRight", SliderDirection::LeftToRight},
                                     {"RightToLeft", SliderDirection::RightToLeft},
                                     {"BottomToTop", SliderDirection::BottomToTop},
                                     {"TopToBottom", SliderDirection::TopToBottom}});

struct SliderReflection {
  static auto Min() { return &Slider::min_; }
  static auto Max() { return &Slider::max_; }
  static auto Value() { return &Slider::value_; }
  static auto Whole() { return &Slider::whole_; }
};

SNEAK_REFLECT(Slider, [](auto& r) {
  r.template Base<Selectable>();
  r.Field("minValue", SliderReflection::Min());
  r.Field("maxValue", SliderReflection::Max());
  r.Field("value", SliderReflection::Value());
  r.Field("wholeNumbers", SliderReflection::Whole());
  r.Field("fillRect", &Slider::fillRect);
  r.Field("handleRect", &Slider::handleRect);
  r.Field("direction", &Slider::direction);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Method("SetValue", &Slider::SetValue);
});

}  // namespace engine::ui
