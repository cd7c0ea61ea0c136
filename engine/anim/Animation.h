#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// One clip in an Animation player: where it is, how fast it goes and how much it counts.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }

  float time = 0;   // seconds of play; set it to jump (to the end to play backwards from there)
  float speed = 1;  // negative plays backwards
  float weight = 0;
  bool enabled = false;                   // playing
  WrapMode wrapMode = WrapMode::Default;  // Default: the player's mode, else the clip's

  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  void SetNormalizedTime(float t) { time = t * length(); }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  std::vector<int> channels_;  // the player's channel of each curve
  float fadeTarget_ = 1;
  float fadeRate_ = 0;  // weight per second towards fadeTarget_, 0 when not fading
  bool stopAfterFade_ = false;
  bool fresh_ = false;  // started since the last update
};

// A clip player: clips by name, played abruptly or cross-faded, with their own speed, time and wrap mode, and
// events that fire once each time play passes them. Poses are applied after Update each frame; channels no
// playing clip drives keep whatever they have.
class Animation : public Component {
  SNEAK_COMPONENT(Animation)

 public:
  std::shared_ptr<AnimationClip> clip;  // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;  // play the default clip when enabled
  WrapMode wrapMode = WrapMode::Default;
  // Every clip event, before it goes to the object's components by name.
  EventOf<AnimationEvent> onAnimationEvent;

  // Adds (or replaces) a clip under `name` (when empty, the clip's name without its folders: "falling" for
  // "Lady/falling").
  void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name = {});
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The clip of that name; a model's clip ("Walker@falling") also answers to its animation's own name
  // ("falling") when no clip has that name exactly.
  AnimationState* State(std::string_view name);
  AnimationState* operator[](std::string_view name) { return State(name); }

  // Plays the default clip / the named one at full weight and stops the others. A clip already playing goes
  // on from where it is; a stopped one starts from its time (0 unless set). False for an unknown name.
  bool Play();
  bool Play(std::string_view name);
  // Fades the named clip in and every other playing clip out over `fadeLength` seconds; the faded-out clips
  // stop when their weight reaches 0.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Stops every clip / one clip and rewinds it to 0; the object keeps its last pose.
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);

  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // Applies the playing clips at their present times, now.
  void Sample();
  // One frame of `deltaTime` seconds. The animation system calls it; tests may too.
  void Advance(float deltaTime);

  // Scene events call these with a clip name.
  void PlayClip(std::string name) { Play(name); }
  void CrossFadeClip(std::string name) { CrossFade(name); }
  void StopAll() { Stop(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AddListedClips();
  void EnsureBound();
  WrapMode ModeOf(const AnimationState& s) const;
  void ApplyPose();
  void StopState(AnimationState& s);
  void Starting(AnimationState& s);

  std::vector<std::unique_ptr<AnimationState>> states_;
  ChannelSet channels_;
  PoseBinding binding_;
  bool bindingDirty_ = true;
  bool registered_ = false;
  std::vector<Vec4> scratch_;
  std::vector<ChannelAccumulator> sums_;
};

}  // namespace engine
