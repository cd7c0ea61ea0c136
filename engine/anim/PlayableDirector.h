#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

enum class PlayState { Stopped, Playing, Paused };
// What happens at the end: stop (None, the default: a cutscene ends and the game goes on), hold the last frame,
// or start again.
enum class DirectorWrapMode { None, Hold, Loop };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

// Which scene object a track of the timeline drives, by track name.
struct TimelineBinding {
  std::string track;
  Ref<SceneObject> object;
};

// Plays a TimelineAsset: builds its graph (a mixer per track, a behaviour per clip), moves its time each frame
// after Update and evaluates every track with the object bound to it.
//
// Play starts (or resumes) from `time`; the first frame after Play shows that time, later frames advance it.
// Stop tears the graph down (activation tracks put their objects back), rewinds to 0 and fires `stopped`.
class PlayableDirector : public Component {
  SNEAK_COMPONENT(PlayableDirector)

 public:
  std::shared_ptr<TimelineAsset> playableAsset;
  bool playOnAwake = true;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  std::vector<TimelineBinding> bindings;
  Event played;
  Event paused;
  Event stopped;

  double time() const { return time_; }
  void SetTime(double t);
  double duration() const { return playableAsset ? playableAsset->duration : 0.0; }
  PlayState state() const { return state_; }
  bool graphValid() const { return !tracks_.empty() || graphAsset_ != nullptr; }

  void Play();
  void Play(std::shared_ptr<TimelineAsset> asset);
  void Pause();
  void Resume();
  void Stop();
  // Builds the graph again from `playableAsset` (after changing it or the bindings); a playing timeline goes on.
  void RebuildGraph();
  // Applies the timeline at its present time now, playing or not.
  void Evaluate();

  void SetGenericBinding(std::string_view track, SceneObject* object);
  SceneObject* GetGenericBinding(std::string_view track) const;

  // The weight clip `clip` of track `track` had at the last evaluation (tests and debugging).
  float GetClipWeight(std::string_view track, int clip) const;

  // One frame of `deltaTime` seconds. The animation system calls it; Manual directors are moved by their owner.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct TrackRuntime {
    const TrackAsset* track = nullptr;
    Ref<SceneObject> bound;
    std::unique_ptr<TrackMixer> mixer;
    std::vector<std::unique_ptr<PlayableBehaviour>> behaviours;
    std::vector<bool> playing;
    MixerFrame frame;
  };

  void BuildGraph();
  void DestroyGraph(bool withBindings = true);
  void EvaluateAt(double t, float dt);
  void PauseBehaviours();

  std::shared_ptr<TimelineAsset> graphAsset_;
  std::vector<TrackRuntime> tracks_;
  double time_ = 0;
  PlayState state_ = PlayState::Stopped;
  bool justStarted_ = false;
  bool autoPlayed_ = false;
  bool registered_ = false;
};

}  // namespace engine
