/*
 * Moves a world object into the inventory: it hides the object, adds its item, then redraws the
 * slots and shows the note.
 */
#include "game/interaction/SimpleInventoryObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventoryUI.h"

void SimpleInventoryObject::PickObject() {
  gameObject().SetActive(false);
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  Inventory::Instance().AddItem(inventoryItem);
  InventoryUI& ui = InventoryUI::Instance();
  // Has to follow AddItem, since the slots are drawn from the list as it stands now.
  ui.UpdateUI();
  if (inventoryItem) ui.ShowPickedUp(inventoryItem->itemNameString);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(SimpleInventoryObject, [](auto& r) {
  r.template Base<SimpleInteractableObj>();
  r.Field("inventoryItem", &SimpleInventoryObject::inventoryItem);
  r.Method("PickObject", &SimpleInventoryObject::PickObject);
});
