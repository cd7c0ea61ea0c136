#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AssetReader.h"
#include "engine/core/SceneObject.h"

namespace engine {

class TimelineClip;

// What a clip's behaviour hears each frame.
struct TimelineFrame {
  double time = 0;       // timeline time
  double localTime = 0;  // time inside the clip (clipIn + elapsed x speed)
  double clipDuration = 0;
  float weight = 0;  // the clip's blend weight now, 0 to 1
  float deltaTime = 0;
};

// The per-clip extension point: one instance per clip per graph. Play and Pause come when the clip starts and
// stops being active (and when the director pauses); ProcessFrame comes every frame while it is active.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnGraphStart() {}
  virtual void OnGraphStop() {}
  virtual void OnBehaviourPlay(const TimelineFrame&) {}
  virtual void OnBehaviourPause(const TimelineFrame&) {}
  virtual void ProcessFrame(const TimelineFrame&, SceneObject* /*bound*/) {}
};

// One input of a track mixer: a clip of the track, in the track's order (by start time).
struct MixerInput {
  PlayableBehaviour* behaviour = nullptr;
  const TimelineClip* clip = nullptr;
  float weight = 0;  // 0 while the clip is not active
  bool active = false;
  double localTime = 0;
};

struct MixerFrame {
  double time = 0;
  float deltaTime = 0;
  std::vector<MixerInput> inputs;

  int inputCount() const { return static_cast<int>(inputs.size()); }
  float GetInputWeight(int i) const { return inputs[i].weight; }
  template <class B>
  B* GetInputBehaviour(int i) const {
    return dynamic_cast<B*>(inputs[i].behaviour);
  }
};

// The per-track extension point: sees every input with its weight every frame the timeline plays, and the
// object the director binds to the track (null when none is bound). OnGraphStop gets null when the director
// goes with its scene: then the mixer must leave the scene's objects alone.
class TrackMixer {
 public:
  virtual ~TrackMixer() = default;
  virtual void OnGraphStart(SceneObject* /*bound*/) {}
  virtual void OnGraphStop(SceneObject* /*bound*/) {}
  virtual void ProcessFrame(const MixerFrame& frame, SceneObject* bound) = 0;
};

// The custom part of a clip: its own fields (read from the clip's "fields" through the reflection of the
// class, so register them with SNEAK_REFLECT) and the behaviour it makes for each graph.
class TimelineClipAsset {
 public:
  virtual ~TimelineClipAsset() = default;
  virtual std::unique_ptr<PlayableBehaviour> CreatePlayable() const { return std::make_unique<PlayableBehaviour>(); }
  // A clip written without a duration lasts this long (an animation clip's length).
  virtual double defaultDuration() const { return 0; }
  virtual bool ReadFields(const content::Json& fields, AssetReader& reader, const content::PathRef& path);
};

class TimelineClip {
 public:
  std::string displayName;
  double start = 0;
  double duration = 0;
  double clipIn = 0;     // where in its content the clip starts
  double timeScale = 1;  // its speed
  double blendIn = 0;    // seconds of fade-in at the start; an overlap with the clip before sets it
  double blendOut = 0;   // seconds of fade-out at the end; an overlap with the clip after sets it
  std::shared_ptr<TimelineClipAsset> asset;

  double end() const { return start + duration; }
  bool IsActiveAt(double t) const { return t >= start && t < end(); }
  float WeightAt(double t) const;
  double LocalTime(double t) const { return clipIn + (t - start) * timeScale; }
};

// A track: clips of one kind and what mixes them. Custom tracks derive from it, make their own clip assets and
// mixer, and are registered by class name (SNEAK_TIMELINE_TRACK) so that timeline files can name them.
class TrackAsset {
 public:
  std::string name;
  std::string typeName;
  bool muted = false;
  std::vector<TimelineClip> clips;  // by start time

  virtual ~TrackAsset() = default;
  virtual std::unique_ptr<TimelineClipAsset> CreateClipAsset() const { return std::make_unique<TimelineClipAsset>(); }
  virtual std::unique_ptr<TrackMixer> CreateTrackMixer(int /*inputCount*/) const { return nullptr; }
  // The track's own "fields", read through the reflection of its class.
  virtual bool ReadFields(const content::Json& fields, AssetReader& reader, const content::PathRef& path);

  // Sorts the clips by start and turns each overlap of neighbours into a cross-fade of its length.
  void ArrangeClips();
};

class TimelineTrackTypes {
 public:
  using Factory = std::function<std::unique_ptr<TrackAsset>()>;
  static void Register(std::string name, Factory factory);
  static std::unique_ptr<TrackAsset> Create(std::string_view name);
  static std::vector<std::string> Names();
};

// A cutscene as content: tracks of clips with starts, durations and blends. Loaded from
// content/timelines/<name>.json:
//
//   {"duration": 12,
//    "tracks": [{"name": "Pizza boy", "type": "ActivationTrack", "clips": [{"start": 1, "duration": 4}]},
//               {"name": "Father", "type": "AnimationTrack",
//                "clips": [{"start": 0, "fields": {"clip": "Father/Wave"}}]},
//               {"name": "Subtitles", "type": "SubtitleTrack",
//                "clips": [{"start": 0, "duration": 3, "blendOut": 0.5, "fields": {"subtitleText": "Hi!"}}]}]}
//
// Clip keys: "name", "start", "duration", "clipIn", "speed", "blendIn", "blendOut", "fields". The duration of
// the timeline defaults to the end of its last clip. The director binds objects to tracks by track name.
class TimelineAsset {
 public:
  std::string name;
  double duration = 0;
  std::vector<std::unique_ptr<TrackAsset>> tracks;

  TrackAsset* FindTrack(std::string_view trackName) const;

  static std::shared_ptr<TimelineAsset> Parse(const content::Json& json, std::string name, AssetReader& reader);
  static std::shared_ptr<TimelineAsset> LoadFile(const std::string& file, std::string name, std::string& error);
};

}  // namespace engine

#define SNEAK_TIMELINE_TRACK_CONCAT_(a, b) a##b
#define SNEAK_TIMELINE_TRACK_CONCAT(a, b) SNEAK_TIMELINE_TRACK_CONCAT_(a, b)
// Makes a track class nameable in timeline files: SNEAK_TIMELINE_TRACK(SubtitleTrack) in its .cpp.
#define SNEAK_TIMELINE_TRACK(Class)                                                           \
  static const bool SNEAK_TIMELINE_TRACK_CONCAT(sneakTimelineTrack_, Class) = [] {            \
    ::engine::TimelineTrackTypes::Register(#Class, [] { return std::make_unique<Class>(); }); \
    return true;                                                                              \
  }()
