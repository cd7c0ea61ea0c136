/*
 * Keeps the carried items in the order they were added, duplicates included. Removal goes by the
 * identity of the shared pointer, while lookups go by item name, so a caller can fetch an item
 * with FirstItem and pass that same pointer to RemoveItem.
 */
#include "game/interaction/Inventory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/interaction/InventoryUI.h"

// Adding does not refresh the inventory display, as removing does; a caller that needs it redrawn
// must see to that.
void Inventory::AddItem(std::shared_ptr<InventoryItem> item) { items.push_back(std::move(item)); }

void Inventory::RemoveItem(const std::shared_ptr<InventoryItem>& item) {
  // A null item counts as not found, even if the list holds a null entry. Of several equal
  // pointers only the first is removed.
  auto it = item ? std::find(items.begin(), items.end(), item) : items.end();
  if (it == items.end()) {
    engine::Log::Info("Item not found in inventory.");
    return;
  }
  items.erase(it);
  // The refresh follows the erase so that the display is not rebuilt with the removed item still
  // listed.
  InventoryUI::Instance().UpdateUI();
}

// A miss also writes a log line, which FirstItem does not, so FirstItem suits frequent checks
// better.
bool Inventory::ContainsItem(InventoryItemName itemName) const {
  if (FirstItem(itemName)) return true;
  engine::Log::Info("Item not found in inventory.");
  return false;
}

std::shared_ptr<InventoryItem> Inventory::FirstItem(InventoryItemName itemName) const {
  for (const auto& item : items) {
    // Null entries in the list are passed over, not dereferenced.
    if (item && item->itemName == itemName) return item;
  }
  return nullptr;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT_ENUM(InventoryItemName, {{"Screwdriver", InventoryItemName::Screwdriver},
                                       {"NotepadKidsRoom", InventoryItemName::NotepadKidsRoom},
                                       {"Cassette", InventoryItemName::Cassette},
                                       {"Piler", InventoryItemName::Piler},
                                       {"DogFood", InventoryItemName::DogFood}});

SNEAK_REFLECT_RECORD(InventoryItem, [](auto& r) {
  r.Field("itemNameString", &InventoryItem::itemNameString);
  r.Field("itemName", &InventoryItem::itemName);
  r.Field("icon", &InventoryItem::icon);
});

SNEAK_REFLECT(Inventory, [](auto& r) { r.Field("items", &Inventory::items); });
