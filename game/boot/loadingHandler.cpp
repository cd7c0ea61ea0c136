/*
 * Runs two independent things: a timer started at each enable, which opens the target scene, and a
 * music choice made once in Start. The track comes from the first group of the persistent player's
 * music.
 */
#include "game/boot/loadingHandler.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/audio/soundManager.h"
#include "game/core/currentSceneChangeDetails.h"

// Every time the screen is shown it starts a fresh 6-second timer.
void loadingHandler::OnEnable() { StartRoutine(OpenTarget()); }

void loadingHandler::Start() {
  soundManager* music = soundManager::instance.Get();
  // Without a player or any tracks the music is skipped, and the scene change still happens.
  if (music && !music->backgroundMusicClips.empty() && !music->backgroundMusicClips[0].clips.empty()) {
    const auto& clips = music->backgroundMusicClips[0].clips;
    const int k = engine::Random::Get().Range(0, static_cast<int>(clips.size()));
    music->playMusicSound(clips[static_cast<size_t>(k)], engine::Prefs::GetFloat("MusicVolume", 1));
  }
  if (ShowAppOpenOnceOnly) ShowAppOpenOnceOnly = false;
}

engine::Routine loadingHandler::OpenTarget() {
  co_await engine::WaitForSeconds{6};
  // The target is read after the wait, so it may be set until then.
  world().scenes().LoadScene(currentSceneChangeDetails::sceneName);
}

SNEAK_REFLECT(loadingHandler, [](auto&) {});
