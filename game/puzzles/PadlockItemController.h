#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/puzzles/PadlockController.h"

namespace PadlockSystem {

// Sits on the padlock in the house so that its hand-button event can open the close-up view.
class PadlockItemController : public engine::Component {
  SNEAK_COMPONENT(PadlockItemController)
 public:
  engine::Ref<PadlockController> _padlockController;

  void ShowPadlock();
};

}  // namespace PadlockSystem
