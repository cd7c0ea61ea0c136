/*
 * Registers the canvas group's fields for reflection; Canvas.cpp turns them into inherited opacity
 * and input state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Reflect.h"

namespace engine::ui {

SNEAK_REFLECT(CanvasGroup, [](auto& r) {
  r.Field("alpha", &CanvasGroup::alpha);
  r.Field("interactable", &CanvasGroup::interactable);
  r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

}  // namespace engine::ui
