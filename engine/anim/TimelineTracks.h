#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Pose.h"
#include "engine/anim/Timeline.h"

namespace engine {

// What an activation track leaves its object as when the timeline stops.
enum class PostPlaybackState { Active, Inactive, Revert, LeaveAsIs };

// Shows its bound object while any of its clips is active and hides it otherwise. When the timeline stops the
// object goes back to how it was before (Revert, the default: a cutscene leaves no props behind), or is left
// active, inactive or as it is.
class ActivationTrack : public TrackAsset {
 public:
  PostPlaybackState postPlaybackState = PostPlaybackState::Revert;
  std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

// An animation track's clip: an AnimationClip sampled at the clip's local time (looping or held at its end,
// as the clip's wrap mode says).
class AnimationPlayableAsset : public TimelineClipAsset {
 public:
  std::shared_ptr<AnimationClip> clip;
  double defaultDuration() const override { return clip ? clip->length : 0; }
};

// Poses its bound object with the weighted mix of its active clips; where the weights sum to less than 1 (a
// blend-in) the rest is the pose the object had.
class AnimationTrack : public TrackAsset {
 public:
  std::unique_ptr<TimelineClipAsset> CreateClipAsset() const override {
    return std::make_unique<AnimationPlayableAsset>();
  }
  std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

// A signal track's clip: the operation it calls on the bound object when it starts, like an animation event
// ({"fields": {"function": "ShowLevelComplete"}}, with an optional "stringParameter", "floatParameter" or
// "intParameter" for an operation that takes one).
class SignalClip : public TimelineClipAsset {
 public:
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;

  AnimationEvent AsEvent() const { return {0, function, stringParameter, floatParameter, intParameter}; }
};

// Calls its clips' operations on the bound object, each once as play reaches the clip (every component of the
// object that has the operation gets the call). A clip must last at least a frame to be reached; one the
// timeline is stopped or skipped before never calls.
class SignalTrack : public TrackAsset {
 public:
  std::unique_ptr<TimelineClipAsset> CreateClipAsset() const override { return std::make_unique<SignalClip>(); }
  std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace engine
