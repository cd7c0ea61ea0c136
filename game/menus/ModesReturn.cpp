/*
 * Sets the shared GotoModesFromGameplay flag when the scene system's active build list is the one
 * named in `buildList`, and otherwise leaves it untouched.
 */
#include "game/menus/ModesReturn.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"
#include "game/core/currentSceneChangeDetails.h"

void ModesReturn::Arm() {
  if (world().scenes().activeBuildList() == buildList) currentSceneChangeDetails::GotoModesFromGameplay = true;
}

SNEAK_REFLECT(ModesReturn, [](auto& r) {
  r.Field("buildList", &ModesReturn::buildList);
  r.Method("Arm", &ModesReturn::Arm);
});
