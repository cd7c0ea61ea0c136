/*
 * Handles the cassette in two steps that share hasCassette. FatherCallsMother takes the cassette
 * out of the inventory and sets the flag; StartRecorder needs that flag before it completes a
 * hint, plays the call and sends the mother to the father. When a step cannot be done, a short
 * message tells the player what is needed.
 */
#include "game/puzzles/Recorder.h"

#include "game/ai/MotherHandler.h"
#include "game/audio/SoundManager.h"
#include "game/interaction/Inventory.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void Recorder::FatherCallsMother() {
  ShortTermInfo& info = ShortTermInfo::Instance();
  // The flag is tested before the inventory: the inserted cassette has left the inventory, so the
  // other order would ask for it again.
  if (hasCassette) {
    info.ShowInformation("Play the cassette from your room from your laptop.");
    return;
  }
  Inventory& inventory = Inventory::Instance();
  if (!inventory.ContainsItem(InventoryItemName::Cassette)) {
    info.ShowInformation("You need to insert a cassette first.");
    return;
  }
  hasCassette = true;
  info.ShowInformation("Now go to your laptop and play the cassette from your room.");
  // The ContainsItem check above makes sure there is a cassette for FirstItem to find.
  inventory.RemoveItem(inventory.FirstItem(InventoryItemName::Cassette));
}

void Recorder::StartRecorder() {
  if (hasCassette) {
    HintHandler::Instance().CompleteHint(4);
    SoundManager::Instance().PlaySound(SoundName::MotherComeHere, nullptr);
    MotherHandler::Instance().GoToFather();
    return;
  }
  // Still in the pocket, or never found: the message tells which.
  const bool carried = Inventory::Instance().ContainsItem(InventoryItemName::Cassette);
  ShortTermInfo::Instance().ShowInformation(carried ? "You need to insert a cassette first in recorder."
                                                    : "You need to insert a cassette first.");
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(Recorder, [](auto& r) {
  r.Field("hasCassette", &Recorder::hasCassette);
  r.Method("FatherCallsMother", &Recorder::FatherCallsMother);
  r.Method("StartRecorder", &Recorder::StartRecorder);
});
