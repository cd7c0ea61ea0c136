/*
 * Supplies the per-frame behaviour behind the timeline's activation, animation and signal tracks.
 * Each track's CreateTrackMixer makes a mixer, which then receives a MixerFrame of clip inputs
 * along with the bound object. The mixers keep state between frames: the object's earlier active
 * flag, the channel binding, or which inputs were already running. A null bound object changes
 * nothing in the scene. The reflection entries at the end expose the tracks' and clips' fields by
 * name.
 */
#include "engine/anim/TimelineTracks.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/content/Reflect.h"

namespace engine {

namespace {

class ActivationMixer final : public TrackMixer {
 public:
  explicit ActivationMixer(PostPlaybackState post) : post_(post) {}

  // The flag must be taken before the first ProcessFrame, which may already change it; Revert in
  // OnGraphStop puts this value back.
  void OnGraphStart(SceneObject* bound) override {
    if (bound) wasActive_ = bound->activeSelf();
  }
  void ProcessFrame(const MixerFrame& frame, SceneObject* bound) override {
    if (!bound) return;
    bool active = false;
    for (const MixerInput& in : frame.inputs) active = active || in.active;
    // SetActive is called only on a change, so an object that already has the wanted state is left
    // alone on the frames in between.
    if (bound->activeSelf() != active) bound->SetActive(active);
  }
  void OnGraphStop(SceneObject* bound) override {
    if (!bound) return;
    switch (post_) {
      case PostPlaybackState::Active: bound->SetActive(true); break;
      case PostPlaybackState::Inactive: bound->SetActive(false); break;
      case PostPlaybackState::Revert: bound->SetActive(wasActive_); break;
      case PostPlaybackState::LeaveAsIs: break;
    }
  }

 private:
  PostPlaybackState post_;
  bool wasActive_ = true;
};

class AnimationMixer final : public TrackMixer {
 public:
  void ProcessFrame(const MixerFrame& frame, SceneObject* bound) override {
    if (!bound) return;
    // Binding is redone only for a new object or a lost binding. The inputs must therefore keep
    // their order and clips while bound, since inputChannels_ is built from them in Bind.
    if (bound != boundTo_.Get() || !binding_.bound()) Bind(frame, *bound);
    std::vector<ChannelAccumulator> sums;
    sums.reserve(channels_.size());
    for (const ChannelKey& k : channels_.keys()) sums.emplace_back(k.channel);
    for (size_t i = 0; i < frame.inputs.size(); ++i) {
      const MixerInput& in = frame.inputs[i];
      const AnimationClip* clip = ClipOf(in);
      // Written as a negated comparison so that a NaN weight is skipped along with zero and
      // negative ones.
      if (!clip || !(in.weight > 0)) continue;
      clip->Sample(WrapClipTime(clip->wrapMode, in.localTime, clip->length), scratch_);
      for (size_t c = 0; c < scratch_.size(); ++c) {
        // Sample's values follow the clip's curve order, and this table turns curve c of input i
        // into a slot in channels_. Curves given the same slot are mixed in one accumulator.
        const int ch = inputChannels_[i][c];
        Vec4 v = clip->relative ? ComposeRelative(channels_.keys()[ch].channel, binding_.Rest(ch), scratch_[c])
                                : scratch_[c];
        sums[ch].Add(v, in.weight);
      }
    }
    for (size_t c = 0; c < sums.size(); ++c) {
      // A channel that no clip weighted this frame is not written. The current value is read
      // before Apply overwrites it, because Result needs it for the mix.
      if (sums[c].weight() > 0 && binding_.HasTarget(c)) binding_.Apply(c, sums[c].Result(binding_.Current(c)));
    }
  }

 private:
  static const AnimationClip* ClipOf(const MixerInput& in) {
    if (!in.clip) return nullptr;
    auto* asset = dynamic_cast<const AnimationPlayableAsset*>(in.clip->asset.get());
    return asset ? asset->clip.get() : nullptr;
  }
  void Bind(const MixerFrame& frame, SceneObject& bound) {
    channels_ = ChannelSet{};
    inputChannels_.assign(frame.inputs.size(), {});
    for (size_t i = 0; i < frame.inputs.size(); ++i) {
      if (const AnimationClip* clip = ClipOf(frame.inputs[i])) {
        for (const ClipCurve& curve : clip->curves) inputChannels_[i].push_back(channels_.Add(curve.key));
      }
    }
    binding_.Unbind(false);
    binding_.Bind(bound, channels_, nullptr);
    boundTo_ = &bound;
  }

  Ref<SceneObject> boundTo_;
  ChannelSet channels_;
  std::vector<std::vector<int>> inputChannels_;
  PoseBinding binding_;
  std::vector<Vec4> scratch_;
};

class SignalMixer final : public TrackMixer {
 public:
  explicit SignalMixer(int inputCount) : wasActive_(static_cast<size_t>(inputCount), false) {}

  void ProcessFrame(const MixerFrame& frame, SceneObject* bound) override {
    if (wasActive_.size() < frame.inputs.size()) wasActive_.resize(frame.inputs.size(), false);
    for (size_t i = 0; i < frame.inputs.size(); ++i) {
      const MixerInput& in = frame.inputs[i];
      const bool starting = in.active && !wasActive_[i];
      // Recorded even without a bound object, so a clip that starts while nothing is bound does
      // not fire late. A clip that goes inactive and then active again fires again.
      wasActive_[i] = in.active;
      if (!starting || !bound || !in.clip) continue;
      if (auto* signal = dynamic_cast<const SignalClip*>(in.clip->asset.get()))
        SendAnimationEvent(*bound, signal->AsEvent());
    }
  }

 private:
  std::vector<bool> wasActive_;
};

}  // namespace

std::unique_ptr<TrackMixer> SignalTrack::CreateTrackMixer(int inputCount) const {
  return std::make_unique<SignalMixer>(inputCount);
}

// The mixer copies postPlaybackState here, so a later change to the track does not reach a mixer
// already made.
std::unique_ptr<TrackMixer> ActivationTrack::CreateTrackMixer(int) const {
  return std::make_unique<ActivationMixer>(postPlaybackState);
}

std::unique_ptr<TrackMixer> AnimationTrack::CreateTrackMixer(int) const { return std::make_unique<AnimationMixer>(); }

SNEAK_REFLECT_ENUM(PostPlaybackState, {{"Active", PostPlaybackState::Active},
                                       {"Inactive", PostPlaybackState::Inactive},
                                       {"Revert", PostPlaybackState::Revert},
                                       {"LeaveAsIs", PostPlaybackState::LeaveAsIs}});
SNEAK_REFLECT(ActivationTrack, [](auto& r) { r.Field("postPlaybackState", &ActivationTrack::postPlaybackState); });
// These strings are the keys under "fields" in a clip's content, so renaming one breaks content
// that uses it.
SNEAK_REFLECT(SignalClip, [](auto& r) {
  r.Field("function", &SignalClip::function);
  r.Field("stringParameter", &SignalClip::stringParameter);
  r.Field("floatParameter", &SignalClip::floatParameter);
  r.Field("intParameter", &SignalClip::intParameter);
});
SNEAK_REFLECT(AnimationPlayableAsset, [](auto& r) { r.Field("clip", &AnimationPlayableAsset::clip); });

}  // namespace engine
