#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"
#include "game/interaction/SimpleInteractableObj.h"
#include "game/puzzles/SimpleChain.h"

// The chains around a locked door. With pliers the child untangles them: the links fall one after another
// in random order, 0.05 s apart, and after the last one the door unlocks and swings open.
class ChainHandler : public SimpleInteractableObj {
  SNEAK_COMPONENT(ChainHandler)
 public:
  static constexpr float kDropInterval = 0.05f;

  std::vector<engine::Ref<SimpleChain>> simpleChain;
  engine::Ref<SimpleDoubleAnimationObj> door;
  bool Opened = false;

  void StartUnlockChains();
  engine::Routine UnlockChains();
};
