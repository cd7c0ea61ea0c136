#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on its object. One main voice plays `clip` (Play, Pause, Stop, loop, time); any number of
// one-shot voices overlap on top of it (PlayOneShot) and end on their own. Playback time counts real
// (unscaled) frame time, so a paused game keeps its music going; pausing the source, the listener or the
// application is what holds it.
class AudioSource : public Component {
  SNEAK_COMPONENT(AudioSource)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  // Playback speed; 1 is normal. Changes the pitch as a record player would.
  float pitch = 1;
  bool loop = false;
  // Starts `clip` each time the source becomes enabled and active (scene start, or SetActive(true)).
  bool playOnAwake = true;
  bool mute = false;
  // Keeps playing while the listener is paused (for the clicks of a pause menu).
  bool ignoreListenerPause = false;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // Starts `clip` from the beginning (also when it was paused). Does nothing without a clip.
  void Play();
  // Plays `clip` once on a voice of its own; it does not touch the main voice and is not affected by loop.
  // On a paused source it waits for UnPause with the rest (a menu click should Stop the source first).
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Stops the main voice and every one-shot; the time goes back to 0.
  void Stop();
  // Holds the main voice and the one-shots where they are; isPlaying turns false until UnPause.
  void Pause();
  void UnPause();

  // True while the main voice or any one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into `clip` of the main voice; 0 when stopped.
  float time() const;
  void SetTime(float seconds);
  size_t oneShotCount() const { return oneShots_.size(); }

  // The audio system's side: mixes `frames` output frames into `out` (interleaved stereo, may be null when
  // nothing listens) scaled by `gain`, and advances every voice by that many frames.
  void Render(float* out, size_t frames, float gain, bool listenerPaused);
  // The gain this source is heard with, before the listener's volume.
  float EffectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in frames of the clip
    float volumeScale = 1;
  };
  // Returns false once a non-looping voice has run past its end.
  bool RenderVoice(Voice& voice, float* out, size_t frames, float gain, bool looping) const;

  Voice main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
