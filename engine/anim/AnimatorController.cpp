/*
 * Reads animator controllers from JSON and samples their states into poses. LoadFile reads the
 * text, Parse hands it to ControllerParser, and names of parameters, states and channels become
 * indices there, so playing needs no lookups by name. Parameters are read before layers, and state
 * names before transitions, because later parts refer to them. An error anywhere makes the whole
 * result null. SampleState then fills vectors that have one entry per channel, in the order in
 * which parsing registered the channels.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimAssets.h"

namespace engine {

using content::Json;
using content::PathRef;

// Returns the position that transitions and layer states store. The parser also uses it to refuse
// a second state of the same name.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// The index returned is also the position of the value in the animator's own parameter list.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

// Layer names are not checked for duplicates, so of two equal names the first is found.
int AnimatorController::FindLayer(std::string_view layerName) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

// Expects ascending thresholds and gives weight to one child or to two neighbours, adding up to 1.
// With thresholds 0, 1 and 3, a value of 2 lies half-way between the last two and gives 0, 0.5,
// 0.5. Values outside the range go fully to the nearest end.
void BlendWeights1D(const std::vector<float>& thresholds, float value, std::vector<float>& out) {
  out.assign(thresholds.size(), 0.0f);
  if (thresholds.empty()) return;
  // A single child gets full weight for any value.
  if (value <= thresholds.front() || thresholds.size() == 1) {
    out.front() = 1;
    return;
  }
  if (value >= thresholds.back()) {
    out.back() = 1;
    return;
  }
  for (size_t i = 0; i + 1 < thresholds.size(); ++i) {
    float a = thresholds[i], b = thresholds[i + 1];
    if (value >= a && value <= b) {
      // Equal thresholds would divide by zero, so the upper one takes all the weight.
      float t = b > a ? (value - a) / (b - a) : 1.0f;
      out[i] = 1 - t;
      out[i + 1] = t;
      return;
    }
  }
}

namespace {

// Expects `values` to hold the starting pose and changes only the channels the motion describes.
// The clip comes first and the pose entries are composed on top, so a state may have both.
void SampleMotion(const StateMotion& motion, float normalizedTime, bool loop, std::vector<Vec4>& values,
                  std::vector<Vec4>& scratch) {
  if (motion.clip) {
    const AnimationClip& clip = *motion.clip;
    // Normalized time becomes seconds and is then wrapped: 2.25 passes of a 2 second clip are 4.5
    // s, which a loop plays at 0.5 s. Without a loop, time past the end holds the last pose.
    float t = WrapClipTime(loop ? WrapMode::Loop : WrapMode::ClampForever, normalizedTime * clip.length, clip.length);
    clip.Sample(t, scratch);
    for (size_t i = 0; i < scratch.size(); ++i) {
      // clipChannels runs parallel to the clip's curves, so the sample of curve i goes to the
      // channel registered for it.
      Vec4& v = values[motion.clipChannels[i]];
      // A relative clip is composed with the value already there; any other clip replaces it.
      v = clip.relative ? ComposeRelative(clip.curves[i].key.channel, v, scratch[i]) : scratch[i];
    }
  }
  for (const PoseEntry& p : motion.pose) values[p.channel] = ComposeRelative(p.kind, values[p.channel], p.value);
}

}  // namespace

// `values` is both input and output: the caller passes the rest pose and gets the state's pose
// back. A blend state samples each weighted child from that same rest pose and averages the
// results per channel.
void AnimatorController::SampleState(int layer, int s, float normalizedTime, float blendValue,
                                     std::vector<Vec4>& values, std::vector<float>& scratchWeights,
                                     std::vector<Vec4>& scratchValues) const {
  const AnimatorState& state = layers[layer].states[s];
  if (!state.isBlend()) {
    SampleMotion(state.motion, normalizedTime, state.loop, values, scratchValues);
    return;
  }
  // Kept between calls: a seated Father blends every frame and should not allocate for it.
  thread_local std::vector<float> thresholds;
  thread_local std::vector<Vec4> rest, child;
  thread_local std::vector<ChannelAccumulator> sums;
  thresholds.clear();
  for (const BlendChild& c : state.blend) thresholds.push_back(c.threshold);
  BlendWeights1D(thresholds, blendValue, scratchWeights);
  // Copied before anything is written, because each child starts from it and the final loop
  // overwrites `values`.
  rest = values;
  sums.clear();
  // One accumulator per channel, created for its kind because rotations, for instance, do not
  // average like positions.
  for (const ChannelKey& k : channels.keys()) sums.emplace_back(k.channel);
  for (size_t c = 0; c < state.blend.size(); ++c) {
    // At most two children have weight, so the others are not sampled at all.
    if (scratchWeights[c] <= 0) continue;
    // Without the reset, relative offsets of one child would pile up on those of the one before.
    child = rest;
    // All children share the normalized time, which keeps their cycles in step: at 0.5 a clip of 1
    // s is at 0.5 s and one of 0.6 s at 0.3 s.
    SampleMotion(state.blend[c].motion, normalizedTime, state.loop, child, scratchValues);
    for (size_t i = 0; i < child.size(); ++i) sums[i].Add(child[i], scratchWeights[c]);
  }
  for (size_t i = 0; i < values.size(); ++i) values[i] = sums[i].Result(rest[i]);
}

// ---------------------------------------------------------------------------------------------------------------
// Parsing

namespace {

// Fills one controller from JSON and lives only for one Parse call, as it holds references to the
// caller's objects. Errors go to the reader with their path. The pattern `ok = Read(...) && ok`
// keeps the call on the left so that reading goes on after a mistake and one run can report
// several. A null from OptionalArray counts as a failure throughout; an empty array does not.
class ControllerParser {
 public:
  ControllerParser(AnimatorController& c, AssetReader& r, const AnimatorController::ClipResolver& clips)
      : c_(c), r_(r), clips_(clips) {}

  bool Parse(const Json& json) {
    PathRef root;
    if (!r_.ExpectObject(json, root, {"parameters", "layers"})) return false;
    bool ok = true;
    // Parameters have to be complete before the layers are read, since speeds, blends and
    // conditions look them up by name.
    if (const Json* params = r_.OptionalArray(json, root, "parameters")) {
      for (size_t i = 0; i < params->size(); ++i)
        ok = ReadParameter((*params)[i], root.Key("parameters").Index(i)) && ok;
    } else {
      ok = false;
    }
    const Json* layers = r_.OptionalArray(json, root, "layers");
    if (!layers) return false;
    if (layers->empty()) {
      r_.FailMessage(root.Key("layers"), "a controller needs at least one layer");
      return false;
    }
    for (size_t i = 0; i < layers->size(); ++i) ok = ReadLayer((*layers)[i], root.Key("layers").Index(i)) && ok;
    // The reader's own state is asked too, so an error that was only reported there still fails
    // the parse.
    return ok && r_.ok();
  }

 private:
  bool ReadParameter(const Json& j, const PathRef& path) {
    if (!r_.ExpectObject(j, path, {"name", "type", "default"})) return false;
    AnimatorParameter p;
    bool ok = r_.Required(j, path, "name", p.name);
    int type = -1;
    // Tested by hand so that the starting value of -1 cannot reach the cast below.
    if (!j.contains("type")) {
      r_.FailMessage(path.Key("type"), "missing (required)");
      return false;
    }
    if (!r_.OptionalName(j, path, "type", {"Float", "Int", "Bool", "Trigger"}, type)) return false;
    // The cast relies on the names in the list above being in the order of the enum; a new type
    // has to be added at the same place in both.
    p.type = static_cast<AnimatorParameterType>(type);
    switch (p.type) {
      case AnimatorParameterType::Float: ok = r_.Optional(j, path, "default", p.defaultFloat) && ok; break;
      case AnimatorParameterType::Int: ok = r_.Optional(j, path, "default", p.defaultInt) && ok; break;
      case AnimatorParameterType::Bool: ok = r_.Optional(j, path, "default", p.defaultBool) && ok; break;
      case AnimatorParameterType::Trigger:
        if (j.contains("default")) {
          r_.FailMessage(path.Key("default"), "a trigger has no default (it starts unset)");
          ok = false;
        }
        break;
    }
    // Parameters are found by name, so a second one with the same name could not be reached.
    if (ok && c_.FindParameter(p.name) >= 0) {
      r_.FailMessage(path.Key("name"), "a second parameter named \"" + p.name + "\"");
      ok = false;
    }
    if (ok) c_.parameters.push_back(std::move(p));
    return ok;
  }

  // Reads a layer in two passes, first the names of its states, then their contents, followed by
  // the default state and the any-state transitions.
  bool ReadLayer(const Json& j, const PathRef& path) {
    if (!r_.ExpectObject(j, path, {"name", "weight", "defaultState", "states", "anyState"})) return false;
    AnimatorLayer layer;
    bool ok = r_.Optional(j, path, "name", layer.name);
    // Layers without a name get one from their position: the first is "Base Layer", the second
    // "Layer 1".
    if (layer.name.empty()) layer.name = c_.layers.empty() ? "Base Layer" : "Layer " + std::to_string(c_.layers.size());
    ok = r_.Optional(j, path, "weight", layer.weight) && ok;
    const Json* states = r_.OptionalArray(j, path, "states");
    if (!states) return false;
    if (states->empty()) {
      r_.FailMessage(path.Key("states"), "a layer needs at least one state");
      return false;
    }
    // Names first, so that transitions may point at states further down.
    PathRef statesPath = path.Key("states");
    for (size_t i = 0; i < states->size(); ++i) {
      AnimatorState s;
      const Json& sj = (*states)[i];
      // Mistakes in this pass end the layer at once, because the next pass pairs entry i of the
      // JSON with layer.states[i].
      if (!sj.is_object()) {
        r_.Fail(statesPath.Index(i), "an object", sj);
        return false;
      }
      if (!r_.Required(sj, statesPath.Index(i), "name", s.name)) return false;
      if (layer.FindState(s.name) >= 0) {
        r_.FailMessage(statesPath.Index(i).Key("name"), "a second state named \"" + s.name + "\" in this layer");
        return false;
      }
      layer.states.push_back(std::move(s));
    }
    // Lets ReadTransition resolve names in this layer. No states are added from here on, so the
    // references handed to ReadState stay valid.
    layer_ = &layer;
    for (size_t i = 0; i < states->size(); ++i)
      ok = ReadState((*states)[i], statesPath.Index(i), layer.states[i]) && ok;
    if (j.contains("defaultState")) {
      std::string name;
      if (r_.Required(j, path, "defaultState", name)) {
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) {
          r_.Fail(path.Key("defaultState"), "the name of a state of this layer", j["defaultState"]);
          ok = false;
          // Keeps the index usable while the rest of the layer is checked; the parse fails all the
          // same.
          layer.defaultState = 0;
        }
      } else {
        ok = false;
      }
    }
    if (const Json* any = r_.OptionalArray(j, path, "anyState")) {
      for (size_t i = 0; i < any->size(); ++i) {
        AnimatorTransition t;
        if (ReadTransition((*any)[i], path.Key("anyState").Index(i), t, true)) {
          layer.anyStateTransitions.push_back(std::move(t));
        } else {
          ok = false;
        }
      }
    } else {
      ok = false;
    }
    // `layer` is local and about to be moved away, so the pointer must not outlast it.
    layer_ = nullptr;
    c_.layers.push_back(std::move(layer));
    return ok;
  }

  // The order decides who wins: the clip sets length and loop, a blend may replace the length, and
  // explicit "length" and "loop" keys in the file come last and override both.
  bool ReadState(const Json& j, const PathRef& path, AnimatorState& s) {
    if (!r_.ExpectObject(
            j, path, {"name", "speed", "speedParameter", "length", "loop", "clip", "pose", "blend", "transitions"})) {
      return false;
    }
    bool ok = r_.Optional(j, path, "speed", s.speed);
    ok = ReadFloatParameter(j, path, "speedParameter", s.speedParameter) && ok;
    ok = ReadMotion(j, path, s.motion) && ok;
    if (s.motion.clip) {
      s.length = s.motion.clip->length;
      // Both repeating modes count as a loop, so exit times below 1 come round again on every
      // pass.
      s.loop = s.motion.clip->wrapMode == WrapMode::Loop || s.motion.clip->wrapMode == WrapMode::PingPong;
    }
    if (j.contains("blend")) ok = ReadBlend(j["blend"], path.Key("blend"), s) && ok;
    ok = r_.Optional(j, path, "length", s.length) && ok;
    ok = r_.Optional(j, path, "loop", s.loop) && ok;
    if (!(s.length > 0)) s.length = 1;  // a state without time still counts passes for its exit times
    if (const Json* ts = r_.OptionalArray(j, path, "transitions")) {
      for (size_t i = 0; i < ts->size(); ++i) {
        AnimatorTransition t;
        if (ReadTransition((*ts)[i], path.Key("transitions").Index(i), t, false)) {
          s.transitions.push_back(std::move(t));
        } else {
          ok = false;
        }
      }
    } else {
      ok = false;
    }
    return ok;
  }

  // A missing key is fine and leaves `out` as it was. A name that is unknown or not a Float sets
  // it to -1 and fails.
  bool ReadFloatParameter(const Json& j, const PathRef& path, std::string_view key, int& out) {
    if (!j.contains(key)) return true;
    std::string name;
    if (!r_.Required(j, path, key, name)) return false;
    out = c_.FindParameter(name);
    // The range test comes first, as -1 must not be used as an index.
    if (out < 0 || c_.parameters[out].type != AnimatorParameterType::Float) {
      r_.Fail(path.Key(key), "the name of a Float parameter", j[key]);
      out = -1;
      return false;
    }
    return true;
  }

  // Shared by plain states and blend children, which may both have a clip, a pose or the two
  // together.
  bool ReadMotion(const Json& j, const PathRef& path, StateMotion& m) {
    bool ok = true;
    if (j.contains("clip")) {
      std::string clipName;
      if (!r_.Required(j, path, "clip", clipName)) return false;
      std::string error;
      // A resolver passed by the caller replaces the normal asset lookup, so clips can come from
      // elsewhere.
      m.clip = clips_ ? clips_(clipName, error) : anim_assets::LoadClip(clipName, error);
      if (!m.clip) {
        r_.FailMessage(path.Key("clip"), "clip \"" + clipName + "\" not loaded: " + error);
        return false;
      }
      // Registers a channel per curve, in curve order; SampleMotion depends on that order.
      for (const ClipCurve& curve : m.clip->curves) m.clipChannels.push_back(c_.channels.Add(curve.key));
    }
    if (j.contains("pose")) {
      const Json& pose = j["pose"];
      PathRef posePath = path.Key("pose");
      // A single target may be written as one object, several as an array.
      if (pose.is_array()) {
        for (size_t i = 0; i < pose.size(); ++i) ok = ReadPose(pose[i], posePath.Index(i), m) && ok;
      } else {
        ok = ReadPose(pose, posePath, m) && ok;
      }
    }
    return ok;
  }

  // Turns one object into up to five entries, one per key present, all for the same target.
  // Without "target" the name stays empty, which means the animator's own object.
  bool ReadPose(const Json& j, const PathRef& path, StateMotion& m) {
    if (!r_.ExpectObject(j, path, {"target", "position", "rotation", "scale", "tint", "active"})) return false;
    std::string target;
    bool ok = r_.Optional(j, path, "target", target);
    auto add = [&](PoseChannel channel, Vec4 value) {
      m.pose.push_back({c_.channels.Add({target, channel}), channel, value});
    };
    Vec3 v;
    // Required stands on the left, so each key is still checked after an earlier mistake, but
    // entries are added only while everything so far was good.
    if (j.contains("position") && (ok = r_.Required(j, path, "position", v) && ok))
      add(PoseChannel::Position, Vec4(v, 0));
    if (j.contains("rotation") && (ok = r_.Required(j, path, "rotation", v) && ok)) {
      // Files give Euler angles; they are converted once here so that sampling works on
      // quaternions.
      add(PoseChannel::Rotation, QuatToVec4(math::FromEuler(v)));
    }
    if (j.contains("scale") && (ok = r_.Required(j, path, "scale", v) && ok)) add(PoseChannel::Scale, Vec4(v, 0));
    Color c;
    if (j.contains("tint") && (ok = r_.Required(j, path, "tint", c) && ok)) add(PoseChannel::Tint, ColorToVec4(c));
    bool active = true;
    if (j.contains("active") && (ok = r_.Required(j, path, "active", active) && ok)) {
      // The flag is stored as 1 or 0 in the first component so that it fits the same Vec4 as the
      // other channels.
      add(PoseChannel::Active, {active ? 1.0f : 0.0f, 0, 0, 0});
    }
    return ok;
  }

  // Reads the children, sorts them by threshold and derives the length of the state from their
  // clips.
  bool ReadBlend(const Json& j, const PathRef& path, AnimatorState& s) {
    if (!r_.ExpectObject(j, path, {"parameter", "children"})) return false;
    if (!j.contains("parameter")) {
      r_.FailMessage(path.Key("parameter"), "missing (required)");
      return false;
    }
    bool ok = ReadFloatParameter(j, path, "parameter", s.blendParameter);
    const Json* children = r_.OptionalArray(j, path, "children");
    if (!children) return false;
    if (children->empty()) {
      r_.FailMessage(path.Key("children"), "a blend needs at least one child");
      return false;
    }
    float longest = 0;
    for (size_t i = 0; i < children->size(); ++i) {
      const Json& cj = (*children)[i];
      PathRef at = path.Key("children").Index(i);
      if (!r_.ExpectObject(cj, at, {"threshold", "clip", "pose"})) {
        ok = false;
        // A bad child is skipped so that mistakes in those after it are reported too.
        continue;
      }
      BlendChild child;
      bool good = r_.Required(cj, at, "threshold", child.threshold);
      good = ReadMotion(cj, at, child.motion) && good;
      if (child.motion.clip) longest = std::max(longest, child.motion.clip->length);
      if (good) s.blend.push_back(std::move(child));
      ok = good && ok;
    }
    // BlendWeights1D needs ascending thresholds, while the file may list the children in any
    // order. The stable sort keeps equal thresholds in file order.
    std::stable_sort(s.blend.begin(), s.blend.end(),
                     [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    // One pass lasts as long as the longest clip: children of 1 s and 0.6 s give 1 s, and the
    // shorter one plays slower. With poses only, the length is left alone.
    if (longest > 0) s.length = longest;
    if (!ok) s.blendParameter = -1;
    return ok;
  }

  // Reads a transition for one state or for any state; only the latter accepts
  // "canTransitionToSelf", which would be an unknown key elsewhere.
  bool ReadTransition(const Json& j, const PathRef& path, AnimatorTransition& t, bool fromAnyState) {
    if (fromAnyState) {
      if (!r_.ExpectObject(j, path, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"})) {
        return false;
      }
    } else if (!r_.ExpectObject(j, path, {"to", "conditions", "exitTime", "duration", "offset"})) {
      return false;
    }
    std::string to;
    if (!r_.Required(j, path, "to", to)) return false;
    // Every state name of the layer is known by now, so the target may stand further down in the
    // file.
    t.destination = layer_->FindState(to);
    if (t.destination < 0) {
      r_.Fail(path.Key("to"), "the name of a state of this layer", j["to"]);
      return false;
    }
    bool ok = true;
    if (j.contains("exitTime")) {
      // The presence of the key turns the exit time on, so an explicit 0 differs from leaving it
      // out.
      t.hasExitTime = true;
      ok = r_.Required(j, path, "exitTime", t.exitTime) && ok;
      if (ok && t.exitTime < 0) {
        r_.Fail(path.Key("exitTime"), "a normalized time of 0 or more", j["exitTime"]);
        ok = false;
      }
    }
    ok = r_.Optional(j, path, "duration", t.duration) && ok;
    // The range is judged only if all went well so far, so a value that could not be read gives
    // one message and not two.
    if (ok && t.duration < 0) {
      r_.Fail(path.Key("duration"), "a duration of 0 or more seconds", j["duration"]);
      ok = false;
    }
    ok = r_.Optional(j, path, "offset", t.offset) && ok;
    if (fromAnyState) ok = r_.Optional(j, path, "canTransitionToSelf", t.canTransitionToSelf) && ok;
    if (const Json* conds = r_.OptionalArray(j, path, "conditions")) {
      for (size_t i = 0; i < conds->size(); ++i) {
        AnimatorCondition c;
        if (ReadCondition((*conds)[i], path.Key("conditions").Index(i), c)) {
          t.conditions.push_back(c);
        } else {
          ok = false;
        }
      }
    } else {
      ok = false;
    }
    if (ok && t.conditions.empty() && !t.hasExitTime) {
      r_.FailMessage(path, "a transition needs a condition or an exit time (it would fire every frame)");
      ok = false;
    }
    return ok;
  }

  // Checks that the mode suits the parameter's type, so that ConditionsHold can read the matching
  // field without testing again.
  bool ReadCondition(const Json& j, const PathRef& path, AnimatorCondition& c) {
    if (!r_.ExpectObject(j, path, {"parameter", "mode", "threshold"})) return false;
    std::string name;
    if (!r_.Required(j, path, "parameter", name)) return false;
    c.parameter = c_.FindParameter(name);
    if (c.parameter < 0) {
      r_.Fail(path.Key("parameter"), "the name of a parameter of this controller", j["parameter"]);
      return false;
    }
    int mode = 0;
    if (!j.contains("mode")) {
      r_.FailMessage(path.Key("mode"), "missing (required)");
      return false;
    }
    if (!r_.OptionalName(j, path, "mode", {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"}, mode)) return false;
    // As with parameter types, the list of names has to keep the order of the enum.
    c.mode = static_cast<AnimatorConditionMode>(mode);
    AnimatorParameterType type = c_.parameters[c.parameter].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool isFlagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
    if (flag != isFlagMode) {
      r_.Fail(path.Key("mode"),
              flag ? "\"If\" or \"IfNot\" for a Bool or Trigger parameter"
                   : "\"Greater\", \"Less\", \"Equals\" or \"NotEqual\" for a number parameter",
              j["mode"]);
      return false;
    }
    // A trigger is an event that a transition uses up, so only its being set can be a condition.
    if (type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::IfNot) {
      r_.Fail(path.Key("mode"), "\"If\" for a Trigger parameter", j["mode"]);
      return false;
    }
    // Number modes need a threshold to compare with; for flags one is refused below instead of
    // being ignored.
    if (!flag) return r_.Required(j, path, "threshold", c.threshold);
    if (j.contains("threshold")) {
      r_.FailMessage(path.Key("threshold"), "a Bool or Trigger condition takes no threshold");
      return false;
    }
    return true;
  }

  AnimatorController& c_;
  AssetReader& r_;
  const AnimatorController::ClipResolver& clips_;
  // Set only while ReadLayer reads the contents of a layer.
  AnimatorLayer* layer_ = nullptr;
};

}  // namespace

// Returns null on any mistake, with the messages left in `reader`; a half-read controller is never
// handed out.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& json, std::string name, AssetReader& reader,
                                                              const ClipResolver& clips) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  ControllerParser parser(*controller, reader, clips);
  if (!parser.Parse(json)) return nullptr;
  for (AnimatorLayer& layer : controller->layers) {
    // Done after all layers are read, because each may add channels: a list sized after the first
    // layer would be too short once the second brought new ones.
    layer.drives.assign(controller->channels.size(), false);
    // Marks what any state of the layer touches, blend children included. ApplyPose uses the marks
    // to let lower layers show through elsewhere: a layer that only turns the head leaves the legs
    // alone.
    auto mark = [&](const StateMotion& m) {
      for (int c : m.clipChannels) layer.drives[c] = true;
      for (const PoseEntry& p : m.pose) layer.drives[p.channel] = true;
    };
    for (const AnimatorState& s : layer.states) {
      mark(s.motion);
      for (const BlendChild& b : s.blend) mark(b.motion);
    }
  }
  return controller;
}

// One reader collects the errors of both reading and parsing, so `error` tells of either. It is
// written only on failure and keeps its old content on success.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& file, std::string name,
                                                                 std::string& error, const ClipResolver& clips) {
  AssetReader reader(file);
  Json json;
  std::shared_ptr<AnimatorController> controller;
  if (ReadJsonFile(file, json, reader)) controller = Parse(json, std::move(name), reader, clips);
  if (!controller) error = reader.ErrorText();
  return controller;
}

}  // namespace engine
