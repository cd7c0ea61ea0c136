#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

class TouchControl;

// The overlay that holds the on-screen touch controls. It is a CanvasGroup, so the HUD can fade it or stop
// its input; hiding its object releases every control at once.
class TouchControlGroup final : public CanvasGroup {
  SNEAK_COMPONENT(TouchControlGroup)
 public:
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool visible() const { return gameObject().activeInHierarchy() && alpha > 0; }
  std::vector<TouchControl*> controls() const;
};

}  // namespace engine::ui
