/*
 * Answers by walking the list afresh on each call, stopping at the first existing piece whose
 * isPicked is still false.
 */
#include "game/chores/TrashHandler.h"

#include "game/chores/Trash.h"

bool TrashHandler::CheckTrashPicked() const {
  for (const engine::Ref<Trash>& piece : trashes) {
    if (piece && !piece->isPicked) return false;
  }
  return true;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(TrashHandler, [](auto& r) { r.Field("trashes", &TrashHandler::trashes); });
