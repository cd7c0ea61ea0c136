/*
 * Plays a timeline by turning its asset into a graph, one runtime per unmuted track with a
 * behaviour for each clip and an optional mixer. Advance moves time_ and EvaluateAt then calls the
 * behaviours and mixers for that moment. The graph belongs to graphAsset_; when playableAsset
 * differs from it, Play, Evaluate and Advance rebuild before going on. Pausing keeps the graph and
 * the time, while stopping tears down the graph and rewinds to 0.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void PlayableDirector::OnEnable() {
  if (timeUpdateMode != DirectorUpdateMode::Manual) {
    world().GetSystem<AnimationSystem>().Register(*this);
    registered_ = true;
  }
  // autoPlayed_ is never reset here, so switching the object off and on does not start the
  // timeline a second time.
  if (playOnAwake && !autoPlayed_ && playableAsset) {
    autoPlayed_ = true;
    Play();
  }
}

// Goes by registered_ and not by timeUpdateMode, which may have changed since OnEnable. State,
// time and graph are kept, so a playing director carries on from the same time_ when next
// advanced.
void PlayableDirector::OnDisable() {
  if (registered_) world().GetSystem<AnimationSystem>().Unregister(*this);
  registered_ = false;
}

// Going with its scene: the objects it drives may be half torn down already, so the mixers hear of the end
// without them and put nothing back.
void PlayableDirector::OnDestroy() { DestroyGraph(false); }

void PlayableDirector::SetTime(double t) { time_ = t < 0 ? 0 : t; }

// Writes both the stored bindings and the live tracks, so a new object is used from the next
// evaluation without a rebuild.
void PlayableDirector::SetGenericBinding(std::string_view track, SceneObject* object) {
  bool found = false;
  for (TimelineBinding& b : bindings) {
    if (b.track == track) b.object = object, found = true;
  }
  if (!found) bindings.push_back({std::string(track), object});
  for (TrackRuntime& t : tracks_) {
    if (t.track->name == track) t.bound = object;
  }
}

SceneObject* PlayableDirector::GetGenericBinding(std::string_view track) const {
  for (const TimelineBinding& b : bindings) {
    if (b.track == track) return b.object.Get();
  }
  return nullptr;
}

// The weight from the last evaluation; 0 for an unknown track, a muted one or a clip index out of
// range.
float PlayableDirector::GetClipWeight(std::string_view track, int clip) const {
  for (const TrackRuntime& t : tracks_) {
    if (t.track->name == track && clip >= 0 && clip < t.frame.inputCount()) return t.frame.GetInputWeight(clip);
  }
  return 0;
}

void PlayableDirector::BuildGraph() {
  DestroyGraph();
  graphAsset_ = playableAsset;
  if (!graphAsset_) return;
  for (const auto& track : graphAsset_->tracks) {
    // Read only while building, so a change of `muted` shows after the next rebuild.
    if (track->muted) continue;
    TrackRuntime rt;
    rt.track = track.get();
    rt.bound = GetGenericBinding(track->name);
    for (const TimelineClip& clip : track->clips) {
      std::unique_ptr<PlayableBehaviour> b = clip.asset ? clip.asset->CreatePlayable() : nullptr;
      // A clip without a playable still gets a plain behaviour, because behaviours, `playing`,
      // frame inputs and clips are all matched by index.
      if (!b) b = std::make_unique<PlayableBehaviour>();
      rt.behaviours.push_back(std::move(b));
    }
    rt.playing.assign(track->clips.size(), false);
    rt.mixer = track->CreateTrackMixer(static_cast<int>(track->clips.size()));
    rt.frame.inputs.resize(track->clips.size());
    tracks_.push_back(std::move(rt));
  }
  // A second loop, so that the whole graph exists before the first OnGraphStart runs.
  for (TrackRuntime& t : tracks_) {
    for (auto& b : t.behaviours) b->OnGraphStart();
    if (t.mixer) t.mixer->OnGraphStart(t.bound.Get());
  }
}

// Only behaviours that were told to play are told to pause, and the flag is cleared, so each
// OnBehaviourPlay is answered by one OnBehaviourPause.
void PlayableDirector::PauseBehaviours() {
  for (TrackRuntime& t : tracks_) {
    for (size_t i = 0; i < t.behaviours.size(); ++i) {
      if (!t.playing[i]) continue;
      t.playing[i] = false;
      const TimelineClip& clip = t.track->clips[i];
      TimelineFrame info{time_, clip.LocalTime(time_), clip.duration, 0.0f, 0.0f};
      t.behaviours[i]->OnBehaviourPause(info);
    }
  }
}

void PlayableDirector::DestroyGraph(bool withBindings) {
  PauseBehaviours();
  for (TrackRuntime& t : tracks_) {
    if (t.mixer) t.mixer->OnGraphStop(withBindings ? t.bound.Get() : nullptr);
    for (auto& b : t.behaviours) b->OnGraphStop();
  }
  // The runtimes hold plain pointers to the asset's tracks, so they go before graphAsset_ is let
  // go.
  tracks_.clear();
  graphAsset_ = nullptr;
}

void PlayableDirector::RebuildGraph() { BuildGraph(); }

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
  playableAsset = std::move(asset);
  Play();
}

void PlayableDirector::Play() {
  if (!playableAsset) return;
  if (graphAsset_ != playableAsset) BuildGraph();
  // Swapping the asset during play rebuilds the graph above but keeps time_ and does not invoke
  // `played` again.
  if (state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
  // Makes the next Advance show time_ itself before moving on: from 0 with steps of 0.02, the
  // evaluated times are 0, 0.02, 0.04.
  justStarted_ = true;
  played.Invoke();
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  PauseBehaviours();
  paused.Invoke();
}

void PlayableDirector::Resume() {
  if (state_ == PlayState::Paused) Play();
}

void PlayableDirector::Stop() {
  // Evaluate can build a graph while the state is Stopped, and that graph still has to be torn
  // down here.
  if (state_ == PlayState::Stopped && tracks_.empty()) return;
  // Comes before time_ is reset, so the pause callbacks see the time that was reached.
  DestroyGraph();
  state_ = PlayState::Stopped;
  time_ = 0;
  stopped.Invoke();
}

// Shows the current time_ in any play state, without advancing it and with a delta of 0.
void PlayableDirector::Evaluate() {
  if (!playableAsset) return;
  if (graphAsset_ != playableAsset) BuildGraph();
  EvaluateAt(time_, 0);
}

void PlayableDirector::Advance(float deltaTime) {
  if (state_ != PlayState::Playing) return;
  if (graphAsset_ != playableAsset) BuildGraph();
  if (justStarted_) {
    justStarted_ = false;
  } else {
    time_ += deltaTime;
  }
  const double end = duration();
  if (time_ < end) {
    EvaluateAt(time_, deltaTime);
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      // Held on its last frame: clips that end with the timeline stay on screen (a hair before the end, where
      // they are still active).
      time_ = end;
      // max() keeps a timeline of no length from being evaluated before 0. The state stays
      // Playing, so later calls to Advance evaluate this same moment again.
      EvaluateAt(std::max(0.0, end - 1e-6), deltaTime);
      break;
    case DirectorWrapMode::Loop:
      // The overshoot is kept: with an end of 4, a time of 4.5 becomes 0.5. fmod by 0 would give
      // NaN, hence the test.
      time_ = end > 0 ? std::fmod(time_, end) : 0;
      EvaluateAt(time_, deltaTime);
      break;
    case DirectorWrapMode::None:
      // The last frame shows the end (every clip has finished), then the timeline stops.
      time_ = end;
      EvaluateAt(time_, deltaTime);
      // Stop destroys the graph, so the final evaluation has to come first.
      Stop();
      break;
  }
}

// Each clip's change of activity is found by comparing IsActiveAt with its `playing` flag, so
// OnBehaviourPlay comes before its first ProcessFrame and OnBehaviourPause follows once it is
// inactive. A looping clip active both before and after the wrap gets neither call.
void PlayableDirector::EvaluateAt(double t, float dt) {
  for (TrackRuntime& rt : tracks_) {
    SceneObject* bound = rt.bound.Get();
    rt.frame.time = t;
    rt.frame.deltaTime = dt;
    for (size_t i = 0; i < rt.behaviours.size(); ++i) {
      const TimelineClip& clip = rt.track->clips[i];
      const bool active = clip.IsActiveAt(t);
      TimelineFrame info{t, clip.LocalTime(t), clip.duration, active ? clip.WeightAt(t) : 0.0f, dt};
      MixerInput& in = rt.frame.inputs[i];
      in = {rt.behaviours[i].get(), &clip, info.weight, active, info.localTime};
      PlayableBehaviour& b = *rt.behaviours[i];
      if (active && !rt.playing[i]) {
        rt.playing[i] = true;
        b.OnBehaviourPlay(info);
      } else if (!active && rt.playing[i]) {
        rt.playing[i] = false;
        b.OnBehaviourPause(info);
      }
      if (active) b.ProcessFrame(info, bound);
    }
    // Runs after the clip loop, when the inputs of all the track's clips, inactive ones at weight
    // 0, are filled in for this time.
    if (rt.mixer) rt.mixer->ProcessFrame(rt.frame, bound);
  }
}

}  // namespace engine
