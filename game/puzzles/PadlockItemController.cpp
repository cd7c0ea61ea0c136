/*
 * Forwards ShowPadlock from the padlock object in the scene to the padlock controller; without an
 * assigned controller the call does nothing.
 */
#include "game/puzzles/PadlockItemController.h"

namespace PadlockSystem {

void PadlockItemController::ShowPadlock() {
  if (_padlockController) _padlockController->ShowPadlock();
}

}  // namespace PadlockSystem

#include "engine/content/Reflect.h"

namespace PadlockSystem {
SNEAK_REFLECT(PadlockItemController, [](auto& r) {
  r.Field("_padlockController", &PadlockItemController::_padlockController);
  r.Method("ShowPadlock", &PadlockItemController::ShowPadlock);
});
}  // namespace PadlockSystem
