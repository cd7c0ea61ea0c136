#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A push button. `onClick` fires on a click (press and release on the button) while it is interactable.
// Scene-wired listeners are persistent and survive onClick.RemoveAllListeners().
class Button final : public Selectable, public IPointerClickHandler {
  SNEAK_COMPONENT(Button)
 public:
  Event onClick;

  // Clicks it from code, with the same interactable test as a player's click.
  void Press();
  void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace engine::ui
