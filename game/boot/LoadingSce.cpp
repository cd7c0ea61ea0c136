/*
 * Waits, then chooses the next scene from a run-wide flag and the stored episode. Both are read
 * after the wait, so a change made during it still counts. With no stored episode the classic
 * course opens.
 */
#include "game/boot/LoadingSce.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/World.h"

void LoadingSce::Start() { StartRoutine(Continue()); }

engine::Routine LoadingSce::Continue() {
  co_await engine::WaitForSeconds{LoadingScreenTime};
  std::string next = "MainMenu";
  if (!menuOrGamePlay) {
    // Episode 5 is the shopping mall; every other episode plays the classic course.
    next = engine::Prefs::GetInt("Selected_level", 1) == 5 ? "GamePlay 3- ShoppingMall" : "GamePlay 3-New";
  }
  world().scenes().LoadScene(next);
}

SNEAK_REFLECT(LoadingSce, [](auto& r) { r.Field("LoadingScreenTime", &LoadingSce::LoadingScreenTime); });
