#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// Mixes every enabled AudioSource once per frame, after LateUpdate, advancing them by the frame's real
// (unscaled) time counted in whole output frames, so the silent backend and a device keep the same clock.
// It also loads clips and mixers by name from the sounds folder and keeps them cached.
class AudioSystem final : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  int order() const override { return 200; }  // after tweens, so a tweened volume is heard this frame
  void PostLateUpdate() override;
  void OnApplicationPause(bool paused) override;

  // Switches to the SDL device. False, and the silent backend stays, when no device opens.
  bool UseDeviceBackend();
  void UseSilentBackend();
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Where clips and mixers are found by name: the content folder's "sounds", unless set here (empty goes
  // back to that).
  static void SetSoundsDirectory(std::string directory);
  static std::string soundsDirectory();
  // "Doorbell" loads <sounds>/Doorbell.wav once; a missing or broken file logs one error and gives null.
  std::shared_ptr<AudioClip> LoadClip(std::string_view name);
  // Adds a clip made in code under a name (tests, generated tones).
  void AddClip(std::shared_ptr<AudioClip> clip);
  // "GameMixer" loads <sounds>/GameMixer.mixer.json once; when the file is missing the standard mixer of
  // that name is made, so a scene that names a mixer always gets one.
  std::shared_ptr<AudioMixer> LoadMixer(std::string_view name);

  // The listener's pause (a pause menu holding every sound) and volume (0 to 1).
  void SetPaused(bool paused) { listenerPaused_ = paused; }
  bool paused() const { return listenerPaused_; }
  void SetVolume(float volume) { volume_ = volume < 0 ? 0 : volume; }
  float volume() const { return volume_; }
  // True while the application is in the background: everything holds, the device is suspended.
  bool applicationPaused() const { return applicationPaused_; }

  // Runs the mixer for `seconds` of real time (PostLateUpdate does this with the frame's unscaled delta).
  void Advance(double seconds);
  // The last mixed block (empty with the silent backend): tests listen here.
  const std::vector<float>& lastMix() const { return mix_; }

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<AudioMixer>> mixers_;
  std::vector<float> mix_;
  double owedFrames_ = 0;  // the fraction of a frame carried to the next
  float volume_ = 1;
  bool listenerPaused_ = false;
  bool applicationPaused_ = false;
};

}  // namespace engine
