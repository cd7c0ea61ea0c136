/*
 * Draws the carried items into the slots by position and runs the short pick-up note. Start
 * indexes the scene's tap actions by item id before the first draw, because UpdateUI asks EventFor
 * whether an item has one. Nothing here watches the inventory, so whoever changes it has to call
 * UpdateUI afterwards.
 */
#include "game/interaction/InventoryUI.h"

void InventoryUI::Start() {
  BuildEventDictionary();
  UpdateUI();
}

void InventoryUI::BuildEventDictionary() {
  itemEventDictionary.clear();
  for (size_t i = 0; i < inventoryItemEvents.size(); ++i) {
    itemEventDictionary.emplace(inventoryItemEvents[i].inventoryItemName, i);  // the first record for an id wins
  }
}

// The bounds check covers a record list that shrank after the index was built. The pointer leads
// into that vector, so use it at once and don't store it.
const engine::Event* InventoryUI::EventFor(InventoryItemName itemName) const {
  auto found = itemEventDictionary.find(itemName);
  if (found == itemEventDictionary.end() || found->second >= inventoryItemEvents.size()) return nullptr;
  return &inventoryItemEvents[found->second].inventoryItemClickEvent;
}

void InventoryUI::UpdateUI() {
  // The scene's inventory, or the scene singleton when the scene left the reference empty.
  const Inventory* source = inventory ? inventory.Get() : &Inventory::Instance();
  const size_t n = source->items.size();
  // Slot i shows item i: with 5 slots and 2 items, slots 0 and 1 are filled and 2 to 4 cleared.
  // Items beyond the last slot stay carried but are not drawn.
  for (size_t i = 0; i < slots.size(); ++i) {
    InventorySlot* slot = slots[i].Get();
    if (!slot) continue;
    if (i < n) {
      const auto& item = source->items[i];
      std::function<void()> fire;
      if (item && EventFor(item->itemName)) {
        // Looked up again at tap time through a weak handle, so a tap never reaches a gone HUD.
        fire = [ui = engine::Ref<InventoryUI>(this), id = item->itemName] {
          if (const engine::Event* e = ui ? ui->EventFor(id) : nullptr) e->Invoke();
        };
      }
      slot->AddItem(item, std::move(fire));
    } else {
      slot->ClearSlot();
    }
  }
}

void InventoryUI::ShowPickedUp(const std::string& itemName) {
  if (pickupToastText) pickupToastText->SetText("Picked up " + itemName);
  if (pickupToast) pickupToast->SetActive(true);
  // Restarts the countdown: pick-ups at 0 s and 1 s keep the note up until 3.5 s.
  CancelInvoke("HideToast");
  Invoke("HideToast", kToastSeconds, [this] { HideToast(); });
}

void InventoryUI::HideToast() {
  if (pickupToast) pickupToast->SetActive(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT_RECORD(InventoryItemEvents, [](auto& r) {
  r.Field("inventoryItemName", &InventoryItemEvents::inventoryItemName);
  r.Field("inventoryItemClickEvent", &InventoryItemEvents::inventoryItemClickEvent);
});

SNEAK_REFLECT(InventoryUI, [](auto& r) {
  r.Field("inventory", &InventoryUI::inventory);
  r.Field("slots", &InventoryUI::slots);
  r.Field("inventoryItemEvents", &InventoryUI::inventoryItemEvents);
  r.Field("pickupToast", &InventoryUI::pickupToast);
  r.Field("pickupToastText", &InventoryUI::pickupToastText);
  r.Method("UpdateUI", &InventoryUI::UpdateUI);
  r.Method("HideToast", &InventoryUI::HideToast);
});
