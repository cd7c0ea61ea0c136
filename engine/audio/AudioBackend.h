#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Where the mixed sound goes. The audio system advances every source by exactly the frames the World's
// real frame time owes, whatever the backend; a backend only decides whether those frames are heard.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // False when nothing would hear the samples: the system then only keeps time and skips the mixing.
  virtual bool wantsSamples() const = 0;
  // Interleaved stereo float frames at AudioClip::kSampleRate.
  virtual void Submit(const float* frames, size_t count) = 0;
  // The application went to the background (or came back).
  virtual void SetSuspended(bool) {}
};

// Keeps time and plays nothing: headless runs, tests, and machines without a sound device.
class SilentAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  bool wantsSamples() const override { return false; }
  void Submit(const float*, size_t) override {}
};

// The SDL2 audio device, fed through SDL_QueueAudio from the main thread. Null when no device opens.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

}  // namespace engine
