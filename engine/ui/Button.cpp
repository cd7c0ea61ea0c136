/*
 * Puts clicks from code and from the pointer through the same interactable test before firing
 * onClick.
 */
#include "engine/ui/Button.h"

#include "engine/content/Reflect.h"

namespace engine::ui {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

SNEAK_REFLECT(Button, [](auto& r) {
  r.template Base<Selectable>();
  r.Field("onClick", &Button::onClick);
  r.Method("Press", &Button::Press);
});

}  // namespace engine::ui
