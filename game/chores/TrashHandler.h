#pragma once

// The scene supplies: `trashes`, every piece of the garden trash chore.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Trash;

// The garden trash chore: done once every piece is picked.
class TrashHandler : public engine::Component {
  SNEAK_COMPONENT(TrashHandler)
 public:
  std::vector<engine::Ref<Trash>> trashes;

  // True when every piece is picked (at once with no pieces). A piece that no longer exists cannot be picked
  // by anyone, so it does not hold the chore up.
  bool CheckTrashPicked() const;
};
