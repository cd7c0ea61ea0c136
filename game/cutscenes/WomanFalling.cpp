/*
 * Waits in a routine begun at Start and looks up the clip player only afterwards; without one,
 * nothing happens.
 */
#include "game/cutscenes/WomanFalling.h"

#include "engine/anim/Animation.h"
#include "engine/content/Reflect.h"

void WomanFalling::Start() { StartRoutine(FallLater()); }

engine::Routine WomanFalling::FallLater() {
  co_await engine::WaitForSeconds{kFallAfter};
  if (auto* player = GetComponent<engine::Animation>()) player->CrossFade("falling");
}

SNEAK_REFLECT(WomanFalling, [](auto&) {});
