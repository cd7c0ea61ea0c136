#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/interaction/InventoryItem.h"

// What the child carries, in pick-up order; the same item may be carried twice. Lives for one scene.
class Inventory : public Singleton<Inventory> {
  SNEAK_COMPONENT(Inventory)
 public:
  std::vector<std::shared_ptr<InventoryItem>> items;

  // Appends; the caller refreshes the HUD.
  void AddItem(std::shared_ptr<InventoryItem> item);
  // Removes the first occurrence of this very item and refreshes the HUD.
  void RemoveItem(const std::shared_ptr<InventoryItem>& item);
  bool ContainsItem(InventoryItemName itemName) const;
  // The first carried item with this id, or null (the lookup puzzles do before RemoveItem).
  std::shared_ptr<InventoryItem> FirstItem(InventoryItemName itemName) const;
};
