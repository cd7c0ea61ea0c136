#pragma once

#include <memory>

#include "game/interaction/InventoryItem.h"
#include "game/interaction/SimpleInteractableObj.h"

// A pick-up in the world; scenes wire PickObject() to its hand-button event.
class SimpleInventoryObject : public SimpleInteractableObj {
  SNEAK_COMPONENT(SimpleInventoryObject)
 public:
  std::shared_ptr<InventoryItem> inventoryItem;

  void PickObject();
};
