/*
 * Plays sounds by looking up their ids in the shared table. Background music uses the one BG
 * source, while other sounds use a source on the caller's object or on a temporary child. Volumes
 * are read from the prefs as a sound starts, which is how the level setters reach later sounds.
 */
#include "game/audio/SoundManager.h"

#include "engine/content/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/core/SharedPref.h"

void SoundManager::Start() { PlayBG(SoundName::Background); }

void SoundManager::PlayBG(SoundName name) {
  if (!data || !BG) return;
  for (const Sounds& entry : data->sounds) {
    // The loop goes on after a match, so with two entries for one id the later one ends up
    // playing. An id that is not in the table leaves the current music as it was.
    if (entry.soundName != name) continue;
    BG->loop = entry.loop;
    BG->playOnAwake = false;
    BG->clip = entry.clip;
    BG->volume = engine::Prefs::GetFloat(std::string(SharedPref::MusicLevel), 1.0f);
    BG->Play();
  }
}

void SoundManager::PlaySound(SoundName name, engine::SceneObject* targetObj) {
  const bool temporary = targetObj == nullptr;
  engine::SceneObject& target = temporary ? gameObject().CreateChild("Sound") : *targetObj;
  auto* source = target.GetComponent<engine::AudioSource>();
  if (!source) source = &target.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  if (data) {
    for (const Sounds& entry : data->sounds) {
      if (entry.soundName != name) continue;
      source->loop = entry.loop;
      source->playOnAwake = false;
      source->clip = entry.clip;
      source->volume = engine::Prefs::GetFloat(std::string(SharedPref::SoundLevel), 1.0f);
      source->Play();
    }
  }
  // The caller's object is not ours to remove, and a looping sound has no end to time the removal
  // by.
  if (!temporary || source->loop) return;
  // A sound missing from the table has no clip to time the object by: remove the object at once rather
  // than keep an empty one for the rest of the run.
  const float length = source->clip ? source->clip->length() : 0.0f;
  StartRoutine(DestroyObject(engine::Ref<engine::SceneObject>(&target), length));
}

engine::Routine SoundManager::DestroyObject(engine::Ref<engine::SceneObject> obj, float time) {
  co_await engine::WaitForSeconds{time};
  // Something else may have destroyed the object during the wait, so the reference is tested
  // again.
  if (obj) world().Destroy(obj.Get());
}

void SoundManager::SetMusicLevel(float level) {
  engine::Prefs::SetFloat(std::string(SharedPref::MusicLevel), level);
  if (BG) BG->volume = level;
}

// Only stored: a sound already playing keeps its volume, and the next PlaySound reads the new
// level.
void SoundManager::SetSoundLevel(float level) { engine::Prefs::SetFloat(std::string(SharedPref::SoundLevel), level); }

#include "engine/content/Reflect.h"

SNEAK_REFLECT(SoundManager, [](auto& r) {
  r.Field("data", &SoundManager::data);
  r.Field("BG", &SoundManager::BG);
  r.Field("test", &SoundManager::test);
  r.Method("SetMusicLevel", &SoundManager::SetMusicLevel);
  r.Method("SetSoundLevel", &SoundManager::SetSoundLevel);
});
