#pragma once

// The scene supplies: `MyDustbin`, the bin the piece flies into. A SimpleInteractableObj on the piece calls
// PickMe from its interaction event.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// One piece of garden trash: picked, it shrinks away and flies into the bin.
class Trash : public engine::Component {
  SNEAK_COMPONENT(Trash)
 public:
  static constexpr float kShrinkSeconds = 0.3f;
  static constexpr float kFlySeconds = 0.5f;

  engine::Ref<engine::SceneObject> MyDustbin;
  bool isPicked = false;

  void PickMe();
};
