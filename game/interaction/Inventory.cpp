#include "game/interaction/Inventory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/interaction/InventoryUI.h"

void Inventory::AddItem(std::shared_ptr<InventoryItem> item) { items.push_back(std::move(item)); }

void Inventory::RemoveItem(const std::shared_ptr<InventoryItem>& item) {
  auto it = item ? std::find(items.begin(), items.end(), item) : items.end();
  if (it == items.end()) {
    engine::Log::Info("Item not found in inventory.");
    return;
  }
  items.erase(it);
  InventoryUI::Instance().UpdateUI();
}

bool Inventory::ContainsItem(InventoryItemName itemName) const {
  if (FirstItem(itemName)) return true;
  engine::Log::Info("Item not found in inventory.");
  return false;
}

std::shared_ptr<InventoryItem> Inventory::FirstItem(InventoryItemName itemName) const {
  for (const auto& item : items) {
    if (item && item->itemName == itemName) return item;
  }
  return nullptr;
}
