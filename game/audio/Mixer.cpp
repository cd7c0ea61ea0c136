/*
 * Carries two volume levels between the stored preferences, the sliders and the audio mixers.
 * Start loads both levels and sends them through Apply, the path that later slider moves also
 * take.
 */
#include "game/audio/Mixer.h"

#include <cmath>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"

namespace {
constexpr const char* kMusic = "Music";
constexpr const char* kSound = "Sound";
// A level never stored counts as 1, which is 0 dB.
float Stored(const char* key) { return engine::Prefs::HasKey(key) ? engine::Prefs::GetFloat(key, 1.0f) : 1.0f; }
}  // namespace

void Mixer::Start() {
  Musice(Stored(kMusic));
  Sounde(Stored(kSound));
  // Listening only now, so setting the sliders above did not call back.
  engine::Ref<Mixer> self(this);
  // The listener checks its Ref on each call, so a slider that outlives this component does
  // nothing.
  if (Music)
    Music->onValueChanged.AddListener([self](float v) {
      if (self) self->Musice(v);
    });
  if (Sound)
    Sound->onValueChanged.AddListener([self](float v) {
      if (self) self->Sounde(v);
    });
}

float Mixer::Decibels(float value) const {
  // Written as a negation so that NaN also lands on the floor. At 20 per decade, 0.5 gives about
  // -6 dB.
  if (!(value > 0)) return engine::kMixerFloorDb;
  const float db = std::log10(value) * multiplyer;
  return std::isfinite(db) ? db : engine::kMixerFloorDb;
}

void Mixer::Apply(const std::shared_ptr<engine::AudioMixer>& mixer, const char* parameter,
                  engine::Ref<engine::ui::Slider>& slider, float value) {
  // The parameter name doubles as the preference key; without a mixer or slider the level is still
  // stored.
  if (mixer) mixer->SetFloat(parameter, Decibels(value));
  engine::Prefs::SetFloat(parameter, value);
  if (slider) slider->SetValue(value);
}

void Mixer::Musice(float value) { Apply(MixerMusic, kMusic, Music, value); }
void Mixer::Sounde(float value) { Apply(MixerSound, kSound, Sound, value); }

SNEAK_REFLECT(Mixer, [](auto& r) {
  r.Field("MixerMusic", &Mixer::MixerMusic);
  r.Field("Music", &Mixer::Music);
  r.Field("MixerSound", &Mixer::MixerSound);
  r.Field("Sound", &Mixer::Sound);
  r.Field("multiplyer", &Mixer::multiplyer);
  r.Method("Musice", &Mixer::Musice);
  r.Method("Sounde", &Mixer::Sounde);
});
