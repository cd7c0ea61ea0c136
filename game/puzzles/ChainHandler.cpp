/*
 * Takes the chains from the player's attempt to the unlocked door. StartUnlockChains checks for
 * the needed item, starts the UnlockChains routine and uses the item up; without it, only a
 * message appears. The routine drops the links over time, then releases the door, hides this
 * object and completes the hint at position 1.
 */
#include "game/puzzles/ChainHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/MyUtilities.h"
#include "game/interaction/Inventory.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void ChainHandler::StartUnlockChains() {
  if (Opened) return;
  Inventory& inventory = Inventory::Instance();
  if (!inventory.ContainsItem(InventoryItemName::Piler)) {
    ShortTermInfo::Instance().ShowInformation("You need to find a piler to untangle chains.");
    return;
  }
  StartRoutine(UnlockChains());
  inventory.RemoveItem(inventory.FirstItem(InventoryItemName::Piler));
}

engine::Routine ChainHandler::UnlockChains() {
  // No more look-ray hits: the chains are coming off.
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  // Shuffling the list once lets the loop walk it in order and still reach each entry exactly
  // once.
  MyUtilities::RandomizeArray(simpleChain);
  // Each link is read when its turn comes: one removed from the scene meanwhile is simply skipped.
  for (size_t i = 0; i < simpleChain.size(); ++i) {
    if (SimpleChain* link = simpleChain[i].Get()) link->DropMe();
    // The wait follows every entry, skipped ones and the last included, so 20 entries take about 1
    // s before the door is released.
    co_await engine::WaitForSeconds{kDropInterval};
  }
  if (door) door->Lock(false);
  gameObject().SetActive(false);
  HintHandler::Instance().CompleteHint(1);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ChainHandler, [](auto& r) {
  r.template Base<SimpleInteractableObj>();
  r.Field("simpleChain", &ChainHandler::simpleChain);
  r.Field("door", &ChainHandler::door);
  r.Field("Opened", &ChainHandler::Opened);
  r.Method("StartUnlockChains", &ChainHandler::StartUnlockChains);
});
