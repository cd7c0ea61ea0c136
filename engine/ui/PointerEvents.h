#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

// The mouse is pointer -1; touches use their finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
  int pointerId = kMousePointerId;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 delta{0, 0};          // movement since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where the pointer went down
};

// Interfaces a component implements to hear pointer events. The event system sends each event to the
// first object, from the hit graphic upwards, that has a component implementing the interface.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // Sent to the object that took the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Press and release on the same object.
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
  // Controls that follow the finger at once (sliders, joysticks) drag from the first pixel; others only
  // after the event system's drag threshold, so a slightly moving tap still clicks.
  virtual bool UseDragThreshold() const { return true; }
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
