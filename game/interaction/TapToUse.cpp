#include "game/interaction/TapToUse.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/UIHandler.h"
#include "game/interaction/RaycastHandler.h"

void TapToUse::Use() {
  RaycastHandler* caster = RaycastHandler::instance.Get();
  if (!caster || !caster->canRay) return;
  IInteractable* here = FindInteractable(gameObject());
  if (!here || caster->interactableObject != here) return;  // the dot is on something else
  engine::ui::Button* hand = UIHandler::InteractHandBtn();
  if (!hand || !hand->gameObject().activeInHierarchy()) return;  // nothing on offer
  hand->Press();                                                 // the same press the hand button gets
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(TapToUse, [](auto& r) { r.Method("Use", &TapToUse::Use); });
