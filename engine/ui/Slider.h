#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set from code or by pressing and dragging along the slider.
// `onValueChanged` fires with the new value whenever it really changes (not on SetValueWithoutNotify).
// The optional fill and handle rects are moved to show the value.
class Slider final : public Selectable, public IDragHandler {
  SNEAK_COMPONENT(Slider)
 public:
  EventOf<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Changing the range or rounding re-clamps the value (and reports a change).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  bool UseDragThreshold() const override { return false; }
  // Scene values are written as they stand; the value is brought into range, quietly, when the slider wakes.
  void OnEnable() override {
    value_ = Clamp(value_);
    UpdateVisuals();
  }

 private:
  friend struct SliderReflection;
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 position);

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

}  // namespace engine::ui
