/*
 * Stands in for playback with two flags. Play() raises both and fires `started`, and the next
 * Update() lowers them and fires `loopPointReached`. Stop() lowers them silently, so a player
 * stopped before that Update() never reports an end.
 */
#include "engine/platform/VideoPlayer.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Play() {
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be checked counts as missing.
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
  // Lowered before the event fires, so a handler may call Play() again.
  playing_ = false;
  loopPointReached.Invoke();
}

}  // namespace engine

#include "engine/content/Reflect.h"

namespace engine {

SNEAK_REFLECT(VideoPlayer, [](auto& r) {
  r.Field("url", &VideoPlayer::url);
  r.Field("playOnAwake", &VideoPlayer::playOnAwake);
  r.Field("isLooping", &VideoPlayer::isLooping);
  r.Field("started", &VideoPlayer::started);
  r.Field("loopPointReached", &VideoPlayer::loopPointReached);
  r.Method("Play", &VideoPlayer::Play);
  r.Method("Stop", &VideoPlayer::Stop);
});

}  // namespace engine
