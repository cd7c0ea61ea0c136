#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/interaction/IInteractable.h"

// An interactable wired entirely in the scene: looking at it fires `instantInteractEvent` and (when
// `canSimpleInteract`) lends it the hand button, whose press fires `interactEvent`; looking away fires
// `instantNonInteractEvent`; a tap fires `touchOrMouseClickInteract`, except the first tap after a press.
class SimpleInteractableObj : public engine::Component, public IInteractable {
  SNEAK_COMPONENT(SimpleInteractableObj)
 public:
  engine::Event instantInteractEvent;
  engine::Event interactEvent;
  engine::Event instantNonInteractEvent;
  engine::Event touchOrMouseClickInteract;
  bool canSimpleInteract = true;
  bool canChange = true;
  bool hasClicked = false;

  void Interact() override;
  void NonInteract() final;
  void TouchOrMouseClickInteract() final;

 private:
  void OnHandButton();
};
