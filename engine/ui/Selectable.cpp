/*
 * Gates a control on its own state and its canvas groups, and turns an accepted press into a
 * selection held by the world's EventSystem.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

// Selection is kept per object, so selectables sharing one object all report the same answer.
bool Selectable::IsSelected() const { return EventSystem::Of(world()).selected() == &gameObject(); }

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) EventSystem::Of(world()).SetSelected(&gameObject());
}

SNEAK_REFLECT(Selectable, [](auto& r) { r.Field("interactable", &Selectable::interactable); });

}  // namespace engine::ui
