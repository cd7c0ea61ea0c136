/*
 * Plays clips by name on one object and mixes those that are playing into a single pose. Play,
 * CrossFade and Stop write no pose: they change the time, weight and fade of the states. Advance
 * then moves each playing state on, sends the events it passed and steps its fade, and ApplyPose
 * blends and writes the result. Adding or removing a clip marks the binding dirty, and EnsureBound
 * must renumber the channels before ApplyPose uses them.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Animation::Awake() { AddListedClips(); }

void Animation::AddListedClips() {
  for (const auto& c : clips) {
    if (c && !State(c->name)) AddClip(c);
  }
  if (clip && !State(clip->name)) AddClip(clip);
}

void Animation::OnEnable() {
  world().GetSystem<AnimationSystem>().Register(*this);
  registered_ = true;
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnDisable() {
  if (registered_) world().GetSystem<AnimationSystem>().Unregister(*this);
  registered_ = false;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
  if (!newClip) return;
  if (name.empty()) {
    // "Lady/falling" plays as "falling": folders sort the content, the player knows clips by their own name.
    name = newClip->name.substr(newClip->name.find_last_of('/') + 1);
  }
  AnimationState* state = State(name);
  if (!state) {
    states_.push_back(std::make_unique<AnimationState>());
    state = states_.back().get();
    state->name_ = name;
  }
  state->clip_ = std::move(newClip);
  state->wrapMode = wrapMode != WrapMode::Default ? wrapMode : state->clip_->wrapMode;
  bindingDirty_ = true;
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
  bindingDirty_ = true;
}

void Animation::Starting(AnimationState& s) { s.fresh_ = true; }

AnimationState* Animation::State(std::string_view name) {
  for (auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  // A model's clip "Walker@falling" also answers to "falling", so that a scene's "falling" can be the model's.
  for (auto& s : states_) {
    const std::string_view own = s->name_;
    // For "falling" (7 letters) in "Walker@falling" (14), index 14 - 7 - 1 = 6 holds the '@'. The
    // size test comes first to keep that index from going below 0.
    if (own.size() > name.size() && own.ends_with(name) && own[own.size() - name.size() - 1] == '@') return s.get();
  }
  return nullptr;
}

bool Animation::Play() {
  AddListedClips();
  if (!clip) return false;
  return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
  AddListedClips();
  AnimationState* target = State(name);
  if (!target) {
    Log::Warn("Animation on \"{}\": no clip \"{}\" to play", gameObject().name(), name);
    return false;
  }
  for (auto& s : states_) {
    if (s.get() != target && s->enabled) StopState(*s);
  }
  // Only a stopped clip counts as starting; marking a playing one could fire an event at its
  // present time twice.
  if (!target->enabled) Starting(*target);
  target->enabled = true;
  target->weight = 1;
  target->fadeRate_ = 0;
  target->stopAfterFade_ = false;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (!(fadeLength > 0)) {
    Play(name);
    return;
  }
  AddListedClips();
  AnimationState* target = State(name);
  if (!target) {
    Log::Warn("Animation on \"{}\": no clip \"{}\" to cross-fade to", gameObject().name(), name);
    return;
  }
  // Weight per second over the full range from 0 to 1: 0.5 seconds gives 2, so a clip at weight
  // 0.5 is faded out after 0.25 seconds.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    s->fadeTarget_ = 0;
    s->fadeRate_ = rate;
    s->stopAfterFade_ = true;
  }
  // A target that already plays, perhaps still fading out, keeps its time and weight and rises
  // from there.
  if (!target->enabled) {
    target->enabled = true;
    target->weight = 0;
    Starting(*target);
  }
  target->fadeTarget_ = 1;
  target->fadeRate_ = rate;
  target->stopAfterFade_ = false;
}

void Animation::StopState(AnimationState& s) {
  s.enabled = false;
  s.time = 0;
  s.weight = 0;
  s.fadeRate_ = 0;
  s.stopAfterFade_ = false;
}

void Animation::Stop() {
  for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) StopState(*s);
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = State(name)) s->time = 0;
}

bool Animation::isPlaying() const {
  for (const auto& s : states_) {
    if (s->enabled) return true;
  }
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->name_ == name) return s->enabled;
  }
  return false;
}

// The state's own mode wins, then the player's, then the clip's; Default never comes out, as it
// ends up as Once.
WrapMode Animation::ModeOf(const AnimationState& s) const {
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return s.clip_->wrapMode == WrapMode::Default ? WrapMode::Once : s.clip_->wrapMode;
}

// Entry i of a state's channels_ belongs to curve i of its clip, which is how ApplyPose finds the
// sum to add to. A clip's list of curves must therefore stay as it is until the next rebuild.
void Animation::EnsureBound() {
  if (!bindingDirty_) return;
  bindingDirty_ = false;
  channels_ = ChannelSet{};
  for (auto& s : states_) {
    s->channels_.clear();
    for (const ClipCurve& curve : s->clip_->curves) s->channels_.push_back(channels_.Add(curve.key));
  }
  binding_.Unbind(false);
  binding_.Bind(gameObject(), channels_, nullptr);
}

void Animation::Advance(float deltaTime) {
  // Ended clips are stopped after ApplyPose, because StopState sets the weight to 0 and their last
  // pose would not be shown.
  std::vector<AnimationState*> finished;
  for (auto& ptr : states_) {
    AnimationState& s = *ptr;
    if (!s.enabled) continue;
    const WrapMode mode = ModeOf(s);
    const float prev = s.time;
    s.time += deltaTime * s.speed;
    const bool once = mode == WrapMode::Once || mode == WrapMode::Default;
    bool ended = false;
    // The time is clamped before events are collected, so with length 2, 1.9 + 0.2 becomes 2 and
    // an event at 2 still fires. Played backwards, a clip needs a time above 0 to start from, or
    // it ends in its first frame.
    if (once) {
      // A one-shot clip stops at its end (its start, played backwards), showing its last pose.
      if (s.speed >= 0 && s.time >= s.length()) ended = true, s.time = s.length();
      if (s.speed < 0 && s.time <= 0) ended = true, s.time = 0;
    }
    std::vector<const AnimationEvent*> events;
    CollectClipEvents(*s.clip_, mode, prev, s.time, s.fresh_, events);
    // Cleared before the listeners run, so that one which stops and restarts this clip leaves a
    // new mark for the next frame.
    s.fresh_ = false;
    for (const AnimationEvent* e : events) {
      onAnimationEvent.Invoke(*e);
      SendAnimationEvent(gameObject(), *e, onAnimationEvent.ListenerCount() > 0);
    }
    if (s.fadeRate_ > 0) {
      s.weight = math::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * deltaTime);
      // Exact comparison works because MoveTowards returns the target itself once it is within one
      // step.
      if (s.weight == s.fadeTarget_) {
        s.fadeRate_ = 0;
        if (s.stopAfterFade_ && s.weight <= 0) finished.push_back(&s);
      }
    }
    if (ended) finished.push_back(&s);
  }
  ApplyPose();
  for (AnimationState* s : finished) StopState(*s);
}

void Animation::Sample() { ApplyPose(); }

void Animation::ApplyPose() {
  // Binding waits for the first clip that plays: the rest pose (which relative clips start from) is where the
  // object stands then, not where the scene first put it ("falling" drops the lady where she is).
  bool playing = false;
  for (const auto& s : states_) playing = playing || (s->enabled && s->weight > 0);
  if (!playing) return;
  EnsureBound();
  const size_t n = channels_.size();
  if (n == 0) return;
  sums_.clear();
  for (const ChannelKey& k : channels_.keys()) sums_.emplace_back(k.channel);
  bool any = false;
  for (auto& ptr : states_) {
    const AnimationState& s = *ptr;
    if (!s.enabled || s.weight <= 0) continue;
    any = true;
    s.clip_->Sample(WrapClipTime(ModeOf(s), s.time, s.length()), scratch_);
    for (size_t i = 0; i < scratch_.size(); ++i) {
      const int c = s.channels_[i];
      // Relative values are turned into absolute ones before mixing, so relative and ordinary
      // clips can blend in one channel.
      Vec4 v =
          s.clip_->relative ? ComposeRelative(channels_.keys()[c].channel, binding_.Rest(c), scratch_[i]) : scratch_[i];
      sums_[c].Add(v, s.weight);
    }
  }
  if (!any) return;
  for (size_t i = 0; i < n; ++i) {
    if (sums_[i].weight() <= 0 || !binding_.HasTarget(i)) continue;
    binding_.Apply(i, sums_[i].Result(binding_.Current(i)));
  }
}

}  // namespace engine
