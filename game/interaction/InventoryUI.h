#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventorySlot.h"

// What tapping an item's slot does, wired in the scene.
struct InventoryItemEvents {
  InventoryItemName inventoryItemName = InventoryItemName::Screwdriver;
  engine::Event inventoryItemClickEvent;
};

// The row of HUD slots; redrawn from the inventory whenever it changes.
class InventoryUI : public Singleton<InventoryUI> {
  SNEAK_COMPONENT(InventoryUI)
 public:
  engine::Ref<Inventory> inventory;
  std::vector<engine::Ref<InventorySlot>> slots;
  std::vector<InventoryItemEvents> inventoryItemEvents;
  // Item id -> index of its record in inventoryItemEvents.
  std::map<InventoryItemName, size_t> itemEventDictionary;
  // The short "Picked up ..." note beside the slots (apart from the message line the game's own messages use).
  engine::Ref<engine::SceneObject> pickupToast;
  engine::Ref<engine::ui::Text> pickupToastText;
  static constexpr float kToastSeconds = 2.5f;

  void Start() override;
  void UpdateUI();
  // The tap action recorded for an id, or null.
  const engine::Event* EventFor(InventoryItemName itemName) const;
  // Shows "Picked up <name>" beside the slots for a moment.
  void ShowPickedUp(const std::string& itemName);
  void HideToast();

 private:
  void BuildEventDictionary();
};
