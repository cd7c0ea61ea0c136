#include "game/boot/GameSplash.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void GameSplash::Start() {
  if (!videoName.empty()) {
    if (playFullScreenMovie) {
      playFullScreenMovie(videoName);
    } else {
      engine::Log::Info("GameSplash: no video player, skipping {}", videoName);
    }
  }
  StartRoutine(OpenMainMenu());
}

engine::Routine GameSplash::OpenMainMenu() {
  co_await engine::WaitForSeconds{0.01f};
  world().scenes().LoadScene(std::string("Main_Menu"));
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(GameSplash, [](auto& r) { r.Field("videoName", &GameSplash::videoName); });
