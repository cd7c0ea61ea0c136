#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

// Binds a music slider and a sound slider to the mixer's "Music" and "Sound" groups: a slider's linear level
// becomes decibels (20 per decade: 1 is 0 dB, 0.1 is -20 dB, 0 is silence) and is stored under "Music" or
// "Sound", so the levels carry over to the next launch.
class Mixer : public engine::Component {
  SNEAK_COMPONENT(Mixer)
 public:
  std::shared_ptr<engine::AudioMixer> MixerMusic;
  engine::Ref<engine::ui::Slider> Music;
  std::shared_ptr<engine::AudioMixer> MixerSound;
  engine::Ref<engine::ui::Slider> Sound;
  float multiplyer = 20;

  void Start() override;

  void Musice(float value);
  void Sounde(float value);

  // The decibels of a linear level; 0 and below (whose logarithm is minus infinity) is the mixer's floor.
  float Decibels(float value) const;

 private:
  void Apply(const std::shared_ptr<engine::AudioMixer>& mixer, const char* parameter,
             engine::Ref<engine::ui::Slider>& slider, float value);
};
