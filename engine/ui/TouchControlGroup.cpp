/*
 * Gathers the touch controls under the group's object afresh on each call, keeping no list, and
 * exposes showing and hiding to reflection.
 */
#include "engine/ui/TouchControlGroup.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TouchControl.h"

namespace engine::ui {

std::vector<TouchControl*> TouchControlGroup::controls() const {
  return gameObject().GetComponentsInChildren<TouchControl>(true);
}

SNEAK_REFLECT(TouchControlGroup, [](auto& r) {
  r.template Base<CanvasGroup>();
  r.Method("Show", &TouchControlGroup::Show);
  r.Method("Hide", &TouchControlGroup::Hide);
});

}  // namespace engine::ui
