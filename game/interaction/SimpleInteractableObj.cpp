/*
 * Passes looks, hand-button presses and taps on to events wired in the scene. Interact lends out
 * the shared hand button, OnHandButton answers its press and gives it back, and `hasClicked` links
 * a press to the tap that follows it.
 */
#include "game/interaction/SimpleInteractableObj.h"

#include "engine/core/SceneObject.h"
#include "game/core/UIHandler.h"

void SimpleInteractableObj::Interact() {
  instantInteractEvent.Invoke();
  if (!canSimpleInteract) return;
  hasClicked = false;
  engine::ui::Button* hand = UIHandler::InteractHandBtn();
  if (!hand) return;
  hand->gameObject().SetActive(true);
  // Drops the previous borrower's listener, or one press would act on both objects.
  hand->onClick.RemoveAllListeners();
  // The button belongs to one object at a time; a weak handle keeps a stale press harmless.
  hand->onClick.AddListener([self = engine::Ref<SimpleInteractableObj>(this)] {
    if (self) self->OnHandButton();
  });
}

void SimpleInteractableObj::OnHandButton() {
  hasClicked = true;
  if (!canChange) UIHandler::DisableCFCGInteractable();
  interactEvent.Invoke();
  // Runs after the event, so a button shown or rewired by one of its listeners is hidden and
  // cleared again here.
  if (engine::ui::Button* hand = UIHandler::InteractHandBtn()) {
    hand->gameObject().SetActive(false);
    hand->onClick.RemoveAllListeners();
  }
}

void SimpleInteractableObj::NonInteract() { instantNonInteractEvent.Invoke(); }

void SimpleInteractableObj::TouchOrMouseClickInteract() {
  // After a press the first tap is swallowed and the second fires. Being offered the button again
  // in between clears the flag, and then the first tap fires too.
  if (!hasClicked) touchOrMouseClickInteract.Invoke();
  hasClicked = false;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(SimpleInteractableObj, [](auto& r) {
  r.Field("instantInteractEvent", &SimpleInteractableObj::instantInteractEvent);
  r.Field("interactEvent", &SimpleInteractableObj::interactEvent);
  r.Field("instantNonInteractEvent", &SimpleInteractableObj::instantNonInteractEvent);
  r.Field("touchOrMouseClickInteract", &SimpleInteractableObj::touchOrMouseClickInteract);
  r.Field("canSimpleInteract", &SimpleInteractableObj::canSimpleInteract);
  r.Field("canChange", &SimpleInteractableObj::canChange);
  r.Method("Interact", &SimpleInteractableObj::Interact);
});
