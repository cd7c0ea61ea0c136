#pragma once

#include <string>

#include "game/interaction/InventoryItemName.h"

// An item asset, shared by reference: the very object a pick-up adds is the one a puzzle removes.
struct InventoryItem {
  std::string itemNameString;  // shown in the slot
  InventoryItemName itemName = InventoryItemName::Screwdriver;
  std::string icon;  // sprite name
};
