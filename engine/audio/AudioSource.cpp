/*
 * Keeps playback as voices, each a clip with a fractional frame position, and adds their samples
 * into a stereo buffer the caller owns. Play, Stop, Pause and SetTime only change that state;
 * sound comes out when the AudioSystem calls Render, which it does while the source is registered
 * between OnEnable and OnDisable. Render also retires voices that have ended, so isPlaying turns
 * false without a call to Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) return;
  // The voice holds its own reference, so assigning `clip` later does not change what is already
  // sounding.
  main_ = Voice{clip, 0, 1};
  playing_ = true;
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || oneShot->frames() == 0) return;
  oneShots_.push_back(Voice{std::move(oneShot), 0, volumeScale});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  main_.position = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSource::time() const {
  if (!playing_ || !main_.clip) return 0;
  return static_cast<float>(main_.position / AudioClip::kSampleRate);
}

void AudioSource::SetTime(float seconds) {
  if (!clip) return;
  // The main voice may still hold an earlier clip or none; replacing it keeps the position within
  // the length used for the clamp below.
  if (main_.clip != clip) main_ = Voice{clip, 0, 1};
  double frames =
      std::clamp(static_cast<double>(seconds) * AudioClip::kSampleRate, 0.0, static_cast<double>(clip->frames()));
  main_.position = frames;
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0;
  float g = volume < 0 ? 0 : volume;
  if (outputAudioMixerGroup) g *= outputAudioMixerGroup->gain();
  return g;
}

bool AudioSource::RenderVoice(Voice& voice, float* out, size_t frames, float gain, bool looping) const {
  const AudioClip& c = *voice.clip;
  const double length = static_cast<double>(c.frames());
  if (length <= 0) return false;
  const double step = pitch > 0 ? pitch : 0;
  const float g = gain * voice.volumeScale;
  // A muted or unheard voice skips the mixing but still advances below, so it comes back at the
  // right place.
  if (out && g > 0) {
    double pos = voice.position;
    for (size_t i = 0; i < frames; ++i) {
      if (pos >= length) {
        if (!looping) break;
        pos = std::fmod(pos, length);
      }
      // Takes the frame at or below the position without interpolating: at pitch 1.5, positions 0,
      // 1.5 and 3 read frames 0, 1 and 3.
      size_t at = static_cast<size_t>(pos);
      out[2 * i] += c.left(at) * g;
      out[2 * i + 1] += c.right(at) * g;
      pos += step;
    }
  }
  // With length 100, position 90 and 20 frames at pitch 1 this gives 110: a looping voice wraps to
  // 10, any other has ended.
  voice.position += step * static_cast<double>(frames);
  if (voice.position < length) return true;
  if (!looping) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

void AudioSource::Render(float* out, size_t frames, float gain, bool listenerPaused) {
  if (paused_ || (listenerPaused && !ignoreListenerPause)) return;
  if (playing_ && main_.clip) {
    if (!RenderVoice(main_, out, frames, gain, loop)) {
      playing_ = false;
      main_.position = 0;
    }
  }
  // Mixing and removal share one pass: the predicate renders each one-shot and asks for its
  // removal once it has ended.
  std::erase_if(oneShots_, [&](Voice& v) { return !RenderVoice(v, out, frames, gain, false); });
}

void AudioSource::OnEnable() {
  world().GetSystem<AudioSystem>().Register(*this);
  if (playOnAwake && clip) Play();
}

// A source that goes inactive falls silent, as it would on a real device.
void AudioSource::OnDisable() {
  Stop();
  // The system's list holds bare pointers, so the source must leave it before it is destroyed.
  world().GetSystem<AudioSystem>().Unregister(*this);
}

SNEAK_REFLECT(AudioSource, [](auto& r) {
  r.Field("clip", &AudioSource::clip);
  r.Field("volume", &AudioSource::volume);
  r.Field("pitch", &AudioSource::pitch);
  r.Field("loop", &AudioSource::loop);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Field("mute", &AudioSource::mute);
  r.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  r.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
  r.Method("Pause", &AudioSource::Pause);
  r.Method("UnPause", &AudioSource::UnPause);
});

}  // namespace engine
