#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundData.h"
#include "game/core/SingletonDoNotDestroy.h"

// The house mode's persistent sound player: sounds by id from the sound table, each on its own short-lived
// object, and the background music on a source of its own. Volumes are the stored "MusicLevel" and
// "SoundLevel".
class SoundManager : public SingletonDoNotDestroy<SoundManager> {
  SNEAK_COMPONENT(SoundManager)
 public:
  std::shared_ptr<SoundData> data;
  engine::Ref<engine::AudioSource> BG;
  bool test = false;

  void Start() override;

  // Plays the sound on `targetObj`, or on a new child object of the manager that removes itself once a
  // non-looping clip has played.
  void PlaySound(SoundName name, engine::SceneObject* targetObj);
  void PlayBG(SoundName name);
  void SetMusicLevel(float level);
  void SetSoundLevel(float level);
  engine::Routine DestroyObject(engine::Ref<engine::SceneObject> obj, float time);
};
