/*
 * Starts the splash video by whichever player is available, then hands over to a short routine
 * that opens the menu. An empty video name goes straight to that routine.
 */
#include "game/boot/GameSplash.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/VideoPlayer.h"

void GameSplash::Start() {
  if (!videoName.empty()) {
    // The installed hook comes first. It returns only when the video is over, so the menu routine
    // starts after it.
    if (playFullScreenMovie) {
      playFullScreenMovie(videoName);
    } else if (auto* player = GetComponent<engine::VideoPlayer>()) {
      // The engine's full-screen player beside the splash plays the clip (any touch would end it).
      player->url = videoName;
      player->Play();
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
