#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Base of the on-screen touch controls. Each frame, at the event system's BeginFrame, a control publishes
// what its pointer did since the previous frame, so game code reads stable values all frame long. A
// control whose object is hidden, or whose canvas group stops interaction, lets go of its pointer.
class TouchControl : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  // The virtual axis or button the control feeds ("Move", "Look", "Jump").
  std::string inputName;

  bool isHeld() const { return pointerId_ != kNoPointer; }
  int pointerId() const { return pointerId_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  bool UseDragThreshold() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  // Called by the event system once per frame.
  void PublishFrame();

 protected:
  static constexpr int kNoPointer = -1000;
  virtual void Pressed(const PointerEventData&) {}
  virtual void Moved(const PointerEventData&) {}
  virtual void Released() {}
  virtual void Publish() {}
  void Release();

 private:
  int pointerId_ = kNoPointer;
};

}  // namespace engine::ui
