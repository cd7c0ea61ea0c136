#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AssetReader.h"
#include "engine/anim/Pose.h"

namespace engine {

// What a clip does when play runs past its end. Default defers to the clip's own mode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class CurveInterpolation { Linear, Step, Smooth };

struct Keyframe {
  float time = 0;
  Vec4 value{0, 0, 0, 0};  // rotations are Euler degrees (turned into quaternions when sampled) or quaternions
};

// The keyframes of one channel. Rotations interpolate their Euler angles, so a key of 360 spins a full turn.
struct ClipCurve {
  ChannelKey key;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  // Rotation keys are quaternions (x, y, z, w), turned the short way between keys (a model's clips);
  // otherwise they are Euler degrees.
  bool quaternion = false;
  std::vector<Keyframe> keys;  // by time

  // The channel's value at `time` (clamped to the first and last keys), in the channel's own form.
  Vec4 Evaluate(float time) const;
};

// A named moment of a clip: when play passes it, the player calls `functionName` on its object's components
// (any operation they register for scene events) and tells its own listeners.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

// Keyframed curves of a transform's local position, rotation (Euler) and scale, a tint and the active flag of
// objects below the animated one, with events. Loaded from content/clips/<name>.json:
//
//   {"length": 1.5, "wrapMode": "Loop",
//    "curves": [{"path": "Lid", "property": "localEulerAngles", "interpolation": "smooth",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.5, "value": [-100, 0, 0]}]},
//               {"path": "", "property": "active", "keys": [{"time": 0, "value": true}]}],
//    "events": [{"time": 1.5, "function": "AnimationEndEvent"}]}
//
// Properties: "localPosition", "localEulerAngles", "localScale", "color" (a tint, [r, g, b, a] or "#RRGGBB"),
// "active" (true/false; always steps). "relative": true makes the values offsets from the rest pose (see
// `relative`). Interpolations: "linear" (default), "step", "smooth". The length
// defaults to the last key or event; the wrap mode to "Once".
class AnimationClip {
 public:
  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  // A relative clip moves things from where they rest (an offset, a turn, a scale factor), so one walk cycle
  // serves every model whatever its proportions.
  bool relative = false;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;  // by time

  // Parses a clip; null (with every problem in `reader`) when anything is wrong.
  static std::shared_ptr<AnimationClip> Parse(const content::Json& json, std::string name, AssetReader& reader);
  static std::shared_ptr<AnimationClip> LoadFile(const std::string& file, std::string name, std::string& error);

  void AddCurve(ClipCurve curve);
  void AddEvent(AnimationEvent event);
  // `out[i]` = curve i at `clipTime` (already wrapped).
  void Sample(float clipTime, std::vector<Vec4>& out) const;
};

// The position in a clip after `playTime` seconds of play in `mode` (Default counts as Once).
float WrapClipTime(WrapMode mode, double playTime, float length);

// The events passed while play went from `from` to `to` seconds (either direction), in the order play met
// them. The end at `from` counts only when `includeFrom` (the first update after a start); `to` always counts.
// A looping clip repeats its events on every pass.
void CollectClipEvents(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                       std::vector<const AnimationEvent*>& out);

}  // namespace engine
