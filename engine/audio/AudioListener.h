#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera. Every source is heard at full level wherever it is (the
// game has no positional sound), so the component only marks where the ears are; the static switches act on
// the current World's audio.
class AudioListener : public Component {
  SNEAK_COMPONENT(AudioListener)

 public:
  // Holds every source (except those that ignore the listener's pause) where it is.
  static bool pause();
  static void SetPause(bool paused);
  // The overall volume, 0 to 1.
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
