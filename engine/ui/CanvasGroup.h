#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Opacity and input switches for a whole subtree: children's alpha is multiplied by `alpha`; with
// `blocksRaycasts` off the subtree lets pointers through; with `interactable` off its controls ignore
// input (but still catch the pointer). Groups nest unless `ignoreParentGroups` is set.
class CanvasGroup : public Component {
  SNEAK_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Whether the groups above `object` (itself included) let its controls take input.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace engine::ui
