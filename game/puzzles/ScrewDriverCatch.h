#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/fx/Highlight.h"
#include "game/core/Singleton.h"
#include "game/interaction/IInteractable.h"

// The level mode's screwdriver: the action button makes it fly into the child's hand, where it stays, and
// `screwcatched` lets the level open what it unscrews.
class ScrewDriverCatch : public Singleton<ScrewDriverCatch>, public IInteractable {
  SNEAK_COMPONENT(ScrewDriverCatch)
 public:
  static constexpr float kFlySeconds = 0.4f;

  engine::Ref<engine::Highlight> myhghlighter;
  engine::Event screwcatched;
  bool isscrewcathed = false;

  void Interact() override;
  void TouchOrMouseClickInteract() override {}
  void NonInteract() override;
  void goinplayerhand();
};
