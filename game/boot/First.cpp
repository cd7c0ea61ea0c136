/*
 * Boots in timed steps inside one routine. The ads wrapper is optional: without an instance the
 * waits and the scene change still happen.
 */
#include "game/boot/First.h"

#include "engine/core/World.h"
#include "game/services/AdsManagerWrapper.h"

void First::Start() { StartRoutine(Boot()); }

engine::Routine First::Boot() {
  co_await engine::WaitForSeconds{2};
  if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->initialize(true);
  co_await engine::WaitForSeconds{4};
  world().scenes().LoadScene(std::string("Loading"));
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(First, [](auto&) {});
