#include "engine/ui/TouchControlGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TouchControl.h"

namespace engine::ui {

std::vector<TouchControl*> TouchControlGroup::controls() const {
  return gameObject().GetComponentsInChildren<TouchControl>(true);
}

}  // namespace engine::ui
