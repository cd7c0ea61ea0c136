#include "engine/platform/VideoPlayer.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Play() {
  std::error_code ec;
  if (url.empty() || !std::filesystem::exists(url, ec)) {
    Log::Info("VideoPlayer: no video file \"{}\"; nothing to play", url);
  } else {
    Log::Info("VideoPlayer: video playback is not available; skipping \"{}\"", url);
  }
  playing_ = true;
  endDue_ = true;
  started.Invoke();
}

void VideoPlayer::Stop() {
  playing_ = false;
  endDue_ = false;
}

void VideoPlayer::Update() {
  if (!endDue_) return;
  // A looping video that cannot play would report its end every frame; report it once and stop.
  endDue_ = false;
  playing_ = false;
  loopPointReached.Invoke();
}

}  // namespace engine
