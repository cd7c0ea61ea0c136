/*
 * Keeps one player alive across scenes and routes the menus' sounds through it. Awake claims the
 * shared instance, builds the ring of effect sources and caches the stored volumes, so it has to
 * run before any effect can be heard. Each effect takes the next source in the ring and starts a
 * routine that sets the ducking flags. Update acts on those flags, moving the music volume a step
 * per frame.
 */
#include "game/audio/soundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void soundManager::Awake() {
  // The first instance wins. A later one removes its own object and returns before it builds
  // sources or touches the shared reference.
  if (instance && instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());

  effectSources.clear();
  const std::shared_ptr<engine::AudioMixer> mixer = world().GetSystem<engine::AudioSystem>().LoadMixer("GameMixer");
  // Without the mixer the group stays null, and the sources are still created.
  const std::shared_ptr<engine::AudioMixerGroup> effects = mixer ? mixer->FindGroup("Sound") : nullptr;
  for (int i = 0; i < kEffectSources; ++i) {
    engine::SceneObject& child = gameObject().CreateChild("EffectSource_0" + std::to_string(i));
    auto& source = child.AddComponent<engine::AudioSource>();
    source.loop = false;
    source.playOnAwake = false;
    source.Stop();
    // The menus' effects go through the game mixer's "Sound" group, which the settings' sound slider sets.
    source.outputAudioMixerGroup = effects;
    effectSources.emplace_back(&source);
  }
  // Cached here so that playing a sound needs no prefs lookup; the slider handlers refresh both
  // values.
  defaultMusicVolume = engine::Prefs::GetFloat("MusicVolume", 1.0f);
  defaultvolume = engine::Prefs::GetFloat("GameVolume", 1.0f);
}

void soundManager::Update() {
  // With the stored music volume at 0.03 or less there is nothing worth ducking, so the volume is
  // left alone and the flags keep their state.
  if (!(engine::Prefs::GetFloat("MusicVolume", 1.0f) > 0.03f) || !musicSource) return;
  engine::AudioSource& music = *musicSource;
  // Steps per frame, as the menus were tuned.
  if (soundIntensityUp) {
    // Rising is tested before falling, so it goes first when both flags are set. The target is the
    // stored volume times the clip's own: from 0.2 up to 1.0 takes 27 frames, and the last step
    // may overshoot by less than 0.03.
    music.volume += 0.03f;
    if (music.volume >= defaultMusicVolume * musicVolumeCurrentClip) soundIntensityUp = false;
  } else if (soundIntensityDown) {
    // From 1.0 down to the default low level of 0.2 takes about 16 frames.
    music.volume -= 0.05f;
    if (music.volume <= musicVolumeLowIntensity) soundIntensityDown = false;
  }
}

void soundManager::playMusicSound(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (!musicSource) return;
  musicSource->Stop();
  musicSource->clip = std::move(clip);
  // The clip's factor is remembered because the rise after ducking and the music slider both need
  // it to find the full level. A stored volume of 0.5 and a factor of 0.8 play at 0.4.
  musicVolumeCurrentClip = volume;
  musicSource->volume = defaultMusicVolume * volume;
  musicSource->Play();
}

void soundManager::stopMusicSound() {
  if (musicSource) musicSource->Stop();
}

void soundManager::playEffectSound(const std::string& name) {
  bool matched = false;
  for (const effectClipsData& entry : effectClips) {
    // Entries that share a name each play one random clip. An entry without clips does not count
    // as a match, which also keeps the random range from being empty.
    if (entry.name != name || entry.clips.empty()) continue;
    matched = true;
    const int pick = engine::Random::Get().Range(0, static_cast<int>(entry.clips.size()));
    playEffectSound(entry.clips[static_cast<size_t>(pick)], entry.maxVolum);
  }
  if (!matched) engine::Log::Info("no sfx found with name: {}", name);
}

void soundManager::playEffectSound(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (effectSources.empty() || !clip) return;
  // The ring is used in turn, 0 to 4 and then 0 again, so a sixth effect in quick succession cuts
  // off the first. The second modulo keeps the index inside the vector whatever its size.
  engine::AudioSource* source = effectSources[static_cast<size_t>(effectSourceNumber) % effectSources.size()].Get();
  if (source) {
    source->Stop();
    source->volume = defaultvolume * volume;
    source->PlayOneShot(clip);
  }
  // The music ducks for the clip's length, even if the source in this slot no longer exists.
  setMusicSourceIntensity(clip->length());
  effectSourceNumber = (effectSourceNumber + 1) % kEffectSources;
}

void soundManager::StopAllSoundEffects() {
  for (const auto& source : effectSources) {
    if (source) source->Stop();
  }
}

void soundManager::setMusicSourceIntensity(float time) { StartRoutine(setMusicSourceIntensityWait(time)); }

// Only sets flags, one before the wait and one after it; the volume itself moves in Update, which
// clears each flag when its target is reached.
engine::Routine soundManager::setMusicSourceIntensityWait(float time) {
  soundIntensityDown = true;
  co_await engine::WaitForSeconds{time};
  soundIntensityUp = true;
}

void soundManager::OnVolumeChange() {
  if (!volumeSlider) return;
  engine::Prefs::SetFloat("GameVolume", volumeSlider->value());
  // Effects already playing keep their volume; the new one applies from the next effect.
  defaultvolume = engine::Prefs::GetFloat("GameVolume", 1.0f);
}

void soundManager::OnMusicVolumeChange() {
  if (!musicSlider) return;
  engine::Prefs::SetFloat("MusicVolume", musicSlider->value());
  defaultMusicVolume = engine::Prefs::GetFloat("MusicVolume", 1.0f);
  // Applied at once, so a change made while the music is ducked puts it straight to its full
  // level.
  if (musicSource) musicSource->volume = defaultMusicVolume * musicVolumeCurrentClip;
}

#include "engine/content/Reflect.h"

using backgroundMusicClipsData = soundManager::backgroundMusicClipsData;
SNEAK_REFLECT_RECORD(backgroundMusicClipsData, [](auto& r) {
  r.Field("clips", &backgroundMusicClipsData::clips);
  r.Field("maxVolum", &backgroundMusicClipsData::maxVolum);
});
using effectClipsData = soundManager::effectClipsData;
SNEAK_REFLECT_RECORD(effectClipsData, [](auto& r) {
  r.Field("name", &effectClipsData::name);
  r.Field("clips", &effectClipsData::clips);
  r.Field("maxVolum", &effectClipsData::maxVolum);
});

SNEAK_REFLECT(soundManager, [](auto& r) {
  r.Field("volumeSlider", &soundManager::volumeSlider);
  r.Field("musicSlider", &soundManager::musicSlider);
  r.Field("backgroundMusicClips", &soundManager::backgroundMusicClips);
  r.Field("effectClips", &soundManager::effectClips);
  r.Field("musicSource", &soundManager::musicSource);
  r.Field("musicVolumeLowIntensity", &soundManager::musicVolumeLowIntensity);
  // The cast picks the overload that takes a name; the bare method name would be ambiguous.
  r.Method("playEffectSound", static_cast<void (soundManager::*)(const std::string&)>(&soundManager::playEffectSound));
  r.Method("stopMusicSound", &soundManager::stopMusicSound);
  r.Method("StopAllSoundEffects", &soundManager::StopAllSoundEffects);
  r.Method("OnVolumeChange", &soundManager::OnVolumeChange);
  r.Method("OnMusicVolumeChange", &soundManager::OnMusicVolumeChange);
});
