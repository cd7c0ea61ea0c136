#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Base of the controls a player operates (buttons, sliders, input fields). A press selects the control.
class Selectable : public Component, public IPointerDownHandler, public ISelectHandler {
 public:
  bool interactable = true;

  // Interactable itself, enabled and active, and every canvas group above allows it.
  bool IsInteractable() const;
  bool IsSelected() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}
};

}  // namespace engine::ui
