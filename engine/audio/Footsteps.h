#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSource;

// Plays a step sound every `stepDistance` metres its object travels over the ground (vertical motion, such
// as going up stairs or jumping, does not count), or when Step() is called by an animation event. Steps
// play as one-shots on the object's AudioSource (added when missing), picked at random from `clips` but
// never the same clip twice in a row, so a walk does not sound like a drum machine.
class Footsteps : public Component {
  SNEAK_COMPONENT(Footsteps)

 public:
  float volume = 1;
  float stepDistance = 0.7f;
  std::vector<std::shared_ptr<AudioClip>> clips;

  // Plays one step now and starts counting the distance to the next one afresh.
  void Step();
  int stepsPlayed() const { return stepsPlayed_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  AudioSource* Source();
  void PlayStep();

  Vec3 lastPosition_{0, 0, 0};
  float travelled_ = 0;
  int lastClip_ = -1;
  int stepsPlayed_ = 0;
};

}  // namespace engine
