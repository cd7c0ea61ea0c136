/*
 * Binds one HUD slot's button, icon and name text to an item. AddItem replaces whatever the slot
 * held, so it can be called again on a filled slot; the tap only reveals a name text that was set
 * beforehand.
 */
#include "game/interaction/InventorySlot.h"

#include "engine/core/SceneObject.h"

void InventorySlot::AddItem(std::shared_ptr<InventoryItem> newItem, std::function<void()> _event) {
  if (myBtn) {
    // Redraws refill the same slot, so without this each redraw would add another copy of the tap
    // action.
    myBtn->onClick.RemoveAllListeners();
    if (_event) myBtn->onClick.AddListener(std::move(_event));
    myBtn->onClick.AddListener([this] {
      if (itemName) itemName->gameObject().SetActive(true);
      // Drops a hide still pending from an earlier tap: taps at 0 s and 2 s hide the name at 5 s,
      // not 3 s.
      CancelInvoke("HideName");
      Invoke("HideName", kNameSeconds, [this] { HideName(); });
    });
  }
  item = std::move(newItem);
  if (itemName && item) itemName->SetText(item->itemNameString);
  if (icon) {
    icon->sprite = item ? item->icon : "";
    icon->SetEnabled(true);
    icon->gameObject().SetActive(true);
  }
}

void InventorySlot::ClearSlot() {
  if (myBtn) myBtn->onClick.RemoveAllListeners();
  if (icon) {
    icon->gameObject().SetActive(false);
    icon->sprite.clear();
    icon->SetEnabled(false);
  }
  item.reset();
}

void InventorySlot::HideName() {
  if (itemName) itemName->gameObject().SetActive(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(InventorySlot, [](auto& r) {
  r.Field("icon", &InventorySlot::icon);
  r.Field("myBtn", &InventorySlot::myBtn);
  r.Field("itemName", &InventorySlot::itemName);
  r.Method("ClearSlot", &InventorySlot::ClearSlot);
  r.Method("HideName", &InventorySlot::HideName);
});
