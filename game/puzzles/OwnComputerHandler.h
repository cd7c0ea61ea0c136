#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/Highlight.h"
#include "game/interaction/IInteractable.h"

// The child's own computer in the level mode: the action button opens its panel, whose send button writes to
// dad. A moment after sending, `onMessageSending` plays (the message goes out); eight seconds later `EndEvent`
// (the Father answers, and leaves the way free).
class OwnComputerHandler : public engine::Component, public IInteractable {
  SNEAK_COMPONENT(OwnComputerHandler)
 public:
  static constexpr float kSendSeconds = 0.2f;
  static constexpr float kAnswerSeconds = 8.0f;

  engine::Ref<engine::Highlight> myhghlighter;
  engine::Event onMessageSending;
  engine::Event EndEvent;

  void Start() override;
  void Interact() override;
  void TouchOrMouseClickInteract() override {}
  void NonInteract() override;
  void openComputerPanel();
  // Each press sends another message, with its own two moments.
  void messagesenttodad();

 private:
  engine::Routine SendMessage();
};
