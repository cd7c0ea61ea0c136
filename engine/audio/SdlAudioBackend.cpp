#include <SDL.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Mixing happens on the main thread once per frame and the result is queued, so there is no audio thread
// touching game state and no lock. The queue is kept between a little headroom and a cap: a hitch that
// starves the device costs a click, and a burst of fast frames never piles up latency.
class SdlAudioBackend final : public AudioBackend {
 public:
  explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {
    // A short cushion of silence so the first frames do not underrun.
    std::vector<float> cushion(kHeadroomFrames * AudioClip::kChannels, 0.0f);
    SDL_QueueAudio(device_, cushion.data(), static_cast<Uint32>(cushion.size() * sizeof(float)));
    SDL_PauseAudioDevice(device_, 0);
  }
  ~SdlAudioBackend() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl"; }
  bool wantsSamples() const override { return true; }

  void Submit(const float* frames, size_t count) override {
    const Uint32 bytesPerFrame = sizeof(float) * AudioClip::kChannels;
    if (SDL_GetQueuedAudioSize(device_) > kMaxQueuedFrames * bytesPerFrame) SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, frames, static_cast<Uint32>(count * bytesPerFrame));
  }

  void SetSuspended(bool suspended) override { SDL_PauseAudioDevice(device_, suspended ? 1 : 0); }

 private:
  static constexpr size_t kHeadroomFrames = AudioClip::kSampleRate / 20;  // 50 ms
  static constexpr size_t kMaxQueuedFrames = AudioClip::kSampleRate / 4;  // 250 ms
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("Audio: no sound device ({}); playing silently", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Warn("Audio: cannot open a sound device ({}); playing silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioBackend>(device);
}

}  // namespace engine
