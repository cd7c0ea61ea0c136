#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

// The menus' persistent music and effects player: one music source and a ring of five effect sources. The
// music is lowered (ducked) while an effect plays and rises again afterwards. Volumes are the stored
// "MusicVolume" and "GameVolume".
class soundManager : public engine::Component {
  SNEAK_COMPONENT(soundManager)
 public:
  struct backgroundMusicClipsData {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    float maxVolum = 1;
  };
  struct effectClipsData {
    std::string name;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    float maxVolum = 1;
  };
  static constexpr int kEffectSources = 5;

  static inline engine::Ref<soundManager> instance;

  engine::Ref<engine::ui::Slider> volumeSlider;
  engine::Ref<engine::ui::Slider> musicSlider;
  std::vector<backgroundMusicClipsData> backgroundMusicClips;
  std::vector<effectClipsData> effectClips;
  engine::Ref<engine::AudioSource> musicSource;
  std::vector<engine::Ref<engine::AudioSource>> effectSources;
  float defaultMusicVolume = 1;
  float defaultvolume = 1;
  float musicVolumeLowIntensity = 0.2f;
  int effectSourceNumber = 0;
  float musicVolumeCurrentClip = 1;
  bool soundIntensityUp = false;
  bool soundIntensityDown = false;

  void Awake() override;
  void Update() override;

  void playMusicSound(std::shared_ptr<engine::AudioClip> clip, float volume);
  void stopMusicSound();
  void playEffectSound(const std::string& name);
  void playEffectSound(std::shared_ptr<engine::AudioClip> clip, float volume);
  void StopAllSoundEffects();
  void setMusicSourceIntensity(float time);
  engine::Routine setMusicSourceIntensityWait(float time);
  // Take the menu's effect and music slider values.
  void OnVolumeChange();
  void OnMusicVolumeChange();
};
