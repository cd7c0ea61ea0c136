#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Full-screen video, as a stand-in: the engine has no video decoder, so a player plays nothing. Play() logs
// what it would have shown and reports the end (`loopPointReached`) on the next frame, so whatever waits for
// a video to finish (a cutscene, a rewarded clip) carries on at once. When the file named by `url` is missing
// the log says so too.
class VideoPlayer final : public Component {
  SNEAK_COMPONENT(VideoPlayer)
 public:
  std::string url;  // a file under content/videos, or a path
  bool playOnAwake = false;
  bool isLooping = false;
  Event started;
  Event loopPointReached;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

  void Awake() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool endDue_ = false;
};

}  // namespace engine
