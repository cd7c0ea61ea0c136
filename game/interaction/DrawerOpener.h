#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/Highlight.h"
#include "game/interaction/IInteractable.h"

// The level mode's furniture. Looking at a piece lends it the level's action button, whose press opens or
// shuts it; the level's rules later ask what was left open. A press during a move turns the move round at once.

// A drawer that slides between its closed and open world positions.
class DrawerOpener : public engine::Component, public IInteractable {
  SNEAK_COMPONENT(DrawerOpener)
 public:
  bool isdraweropen = false;
  engine::Vec3 draweropenpos{0, 0, 0};
  engine::Vec3 drawerclosepos{0, 0, 0};
  float animspeed = 0.2f;
  engine::Ref<engine::Highlight> myhghlighter;
  // Set each time the drawer is shut: it has been opened and closed again.
  bool isAnyTimeInteractedOrNot = false;

  void Start() override;
  void Interact() override;
  void TouchOrMouseClickInteract() override {}
  void NonInteract() override;
  void toggledrawerstate();
};
