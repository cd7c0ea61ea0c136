/*
 * Pauses and resumes the world's playing audio sources through one method, with the member lists
 * carrying what was paused from one call to the next.
 */
#include "game/audio/PausePanelSoundHandler.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"

void PausePanelSoundHandler::TurnSoundOnOff(bool state) {
  if (state) {
    for (const engine::Ref<engine::AudioSource>& source : EnabledAudioSources) {
      if (engine::AudioSource* s = source.Get()) s->UnPause();
    }
    // Emptying both lists and the count lets the next pause start afresh; a resume with empty
    // lists does nothing.
    AllAudioSources.clear();
    EnabledAudioSources.clear();
    enabled = 0;
    return;
  }
  // Two pauses without a resume list the sources twice; the resume then unpauses them twice, which is harmless.
  for (engine::AudioSource* s : world().FindObjectsOfType<engine::AudioSource>()) AllAudioSources.emplace_back(s);
  // Choosing comes before pausing: with empty lists at the start and two of five sources playing,
  // all five are listed but only two are kept and paused.
  for (const engine::Ref<engine::AudioSource>& source : AllAudioSources) {
    engine::AudioSource* s = source.Get();
    if (s && s->isActiveAndEnabled() && s->isPlaying()) {
      EnabledAudioSources.push_back(source);
      ++enabled;
    }
  }
  for (const engine::Ref<engine::AudioSource>& source : EnabledAudioSources) {
    if (engine::AudioSource* s = source.Get()) s->Pause();
  }
}

SNEAK_REFLECT(PausePanelSoundHandler, [](auto& r) {
  r.Field("AllAudioSources", &PausePanelSoundHandler::AllAudioSources);
  r.Field("EnabledAudioSources", &PausePanelSoundHandler::EnabledAudioSources);
  r.Field("enabled", &PausePanelSoundHandler::enabled);
  r.Method("TurnSoundOnOff", &PausePanelSoundHandler::TurnSoundOnOff);
});
