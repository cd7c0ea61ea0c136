/*
 * Builds clips from JSON and tells a player what a clip holds at a given time. Parse reports
 * problems through the reader and mostly reads on, so one load can list several, and it gives back
 * a clip only when there are none. AddCurve and AddEvent keep keys and events sorted by time,
 * which the search in Evaluate needs, and stretch the length. Sample wants a time already mapped
 * by WrapClipTime, while CollectClipEvents takes the unwrapped play times.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

using content::Json;
using content::PathRef;

Vec4 ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return NeutralValue(key.channel);
  Vec4 value;
  if (time <= keys.front().time) {
    value = keys.front().value;
  } else if (time >= keys.back().time) {
    value = keys.back().value;
  } else {
    // Finds the first key later than `time`; the tests above make sure that both it and the one
    // before exist. Of two inner keys at the same time the second counts from that time on, so
    // such a pair makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    // With t at 0 the earlier key holds until the next one is reached; a flag has no value in
    // between.
    if (interpolation == CurveInterpolation::Step || key.channel == PoseChannel::Active) {
      t = 0;
    } else if (interpolation == CurveInterpolation::Smooth) {
      t = t * t * (3 - 2 * t);
    }
    if (quaternion) return QuatToVec4(math::Slerp(Vec4ToQuat(a.value), Vec4ToQuat(b.value), t));
    value = a.value + (b.value - a.value) * t;
  }
  if (quaternion) return value;
  // Angles become a quaternion only after interpolation: halfway from 0 to 360 is 180, whereas
  // both ends converted first would be the same rotation.
  if (key.channel == PoseChannel::Rotation) return QuatToVec4(math::FromEuler(Vec3(value)));
  return value;
}

void AnimationClip::AddCurve(ClipCurve curve) {
  // Stable, so that keys at the same time keep their given order and a jump keeps its direction.
  std::stable_sort(curve.keys.begin(), curve.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  if (!curve.keys.empty()) length = std::max(length, curve.keys.back().time);
  curves.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent event) {
  length = std::max(length, event.time);
  // Placed after events of equal time, which therefore fire in the order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(event));
}

void AnimationClip::Sample(float clipTime, std::vector<Vec4>& out) const {
  out.resize(curves.size());
  for (size_t i = 0; i < curves.size(); ++i) out[i] = curves[i].Evaluate(clipTime);
}

float WrapClipTime(WrapMode mode, double playTime, float length) {
  if (!(length > 0)) return 0;
  switch (mode) {
    // fmod keeps the sign of the play time, hence the correction: with length 2, 5 gives 1 and
    // -0.5 gives 1.5.
    case WrapMode::Loop: {
      double t = std::fmod(playTime, static_cast<double>(length));
      if (t < 0) t += length;
      return static_cast<float>(t);
    }
    // One period runs there and back: with length 2 it is 4, and play time 3 gives 4 - 3 = 1.
    case WrapMode::PingPong: {
      double period = 2.0 * length;
      double t = std::fmod(playTime, period);
      if (t < 0) t += period;
      return static_cast<float>(t <= length ? t : period - t);
    }
    default: return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length)));
  }
}

void CollectClipEvents(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                       std::vector<const AnimationEvent*>& out) {
  if (clip.events.empty()) return;
  const double length = clip.length;
  const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
  // Play time goes on past the end of a ClampForever clip. With length 2, a frame from 2.1 to 2.2
  // becomes 2 to 2, so an event at 2 doesn't fire again.
  if (!repeats) {
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
  }
  const bool forward = to >= from;
  const double lo = forward ? from : to;
  const double hi = forward ? to : from;
  auto inside = [&](double t) {
    if (t < lo || t > hi) return false;
    // The frame before already counted this moment as its `to`; without the test its event would
    // fire twice.
    if (t == from && !includeFrom) return false;
    return true;
  };
  struct Hit {
    double at;
    const AnimationEvent* event;
  };
  std::vector<Hit> hits;
  if (!repeats) {
    for (const AnimationEvent& e : clip.events) {
      if (inside(e.time)) hits.push_back({e.time, &e});
    }
  } else {
    // A frame never spans more than a few passes; the cap keeps a tiny clip from flooding the game.
    const double firstPass = std::floor(lo / length);
    // With length 2, a frame from 3.5 to 4.5 covers passes 1 and 2.
    const double lastPass = std::min(std::floor(hi / length), firstPass + 64);
    for (double pass = firstPass; pass <= lastPass; ++pass) {
      const bool mirrored = mode == WrapMode::PingPong && std::fmod(std::fabs(pass), 2.0) == 1.0;
      for (const AnimationEvent& e : clip.events) {
        // Odd passes of a PingPong run backwards: with length 2, an event at 0.5 falls at 2 + (2 -
        // 0.5) = 3.5 in pass 1, where WrapClipTime gives 0.5 again.
        double at = pass * length + (mirrored ? length - e.time : e.time);
        if (inside(at)) hits.push_back({at, &e});
      }
    }
  }
  // Mirrored passes and backward play meet the events in reverse, so the clip's own order isn't
  // enough.
  std::stable_sort(hits.begin(), hits.end(),
                   [forward](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
  for (const Hit& h : hits) out.push_back(h.event);
}

namespace {

// Indexed by the place of the name in ReadCurve's property list; both must keep the same order.
constexpr PoseChannel kPropertyChannels[] = {PoseChannel::Position, PoseChannel::Rotation, PoseChannel::Scale,
                                             PoseChannel::Tint, PoseChannel::Active};

bool ReadKeyValue(const Json& value, PoseChannel channel, Vec4& out, AssetReader& reader, const PathRef& path) {
  switch (channel) {
    case PoseChannel::Tint: {
      Color c;
      if (!content::Codec<Color>::Read(value, c, reader, path)) return false;
      out = ColorToVec4(c);
      return true;
    }
    case PoseChannel::Active: {
      bool b = false;
      if (!content::Codec<bool>::Read(value, b, reader, path)) return false;
      out = {b ? 1.0f : 0.0f, 0, 0, 0};
      return true;
    }
    default: {
      Vec3 v;
      if (!content::Codec<Vec3>::Read(value, v, reader, path)) return false;
      out = Vec4(v, 0);
      return true;
    }
  }
}

bool ReadCurve(const Json& j, const PathRef& path, ClipCurve& curve, AssetReader& reader) {
  if (!reader.ExpectObject(j, path, {"path", "property", "interpolation", "keys"})) return false;
  bool ok = reader.Optional(j, path, "path", curve.key.path);
  int property = -1;
  if (!j.contains("property")) {
    reader.FailMessage(path.Key("property"), "missing (required)");
    return false;
  }
  if (!reader.OptionalName(j, path, "property", {"localPosition", "localEulerAngles", "localScale", "color", "active"},
                           property))
    return false;
  curve.key.channel = kPropertyChannels[property];
  int interpolation = 0;
  ok = reader.OptionalName(j, path, "interpolation", {"linear", "step", "smooth"}, interpolation) && ok;
  curve.interpolation = static_cast<CurveInterpolation>(interpolation);
  const Json* keys = reader.OptionalArray(j, path, "keys");
  if (!keys) return false;
  if (keys->empty()) {
    reader.FailMessage(path.Key("keys"), "a curve needs at least one key");
    return false;
  }
  PathRef keysPath = path.Key("keys");
  // A bad key is reported and skipped, and the rest are still read to report theirs; the curve as
  // a whole then fails.
  for (size_t i = 0; i < keys->size(); ++i) {
    PathRef at = keysPath.Index(i);
    const Json& k = (*keys)[i];
    if (!reader.ExpectObject(k, at, {"time", "value"})) {
      ok = false;
      continue;
    }
    Keyframe key;
    bool good = reader.Required(k, at, "time", key.time);
    if (!k.contains("value")) {
      reader.FailMessage(at.Key("value"), "missing (required)");
      good = false;
    } else {
      good = ReadKeyValue(k["value"], curve.key.channel, key.value, reader, at.Key("value")) && good;
    }
    if (good && key.time < 0) {
      reader.Fail(at.Key("time"), "a time of 0 or more", k["time"]);
      good = false;
    }
    if (good) curve.keys.push_back(key);
    ok = good && ok;
  }
  return ok;
}

bool ReadEvent(const Json& j, const PathRef& path, AnimationEvent& event, AssetReader& reader) {
  if (!reader.ExpectObject(j, path, {"time", "function", "string", "float", "int"})) return false;
  bool ok = reader.Required(j, path, "time", event.time);
  // The read stands before && so that it runs, and reports, even after an earlier failure.
  ok = reader.Required(j, path, "function", event.functionName) && ok;
  ok = reader.Optional(j, path, "string", event.stringParameter) && ok;
  ok = reader.Optional(j, path, "float", event.floatParameter) && ok;
  ok = reader.Optional(j, path, "int", event.intParameter) && ok;
  if (ok && event.time < 0) {
    reader.Fail(path.Key("time"), "a time of 0 or more", j["time"]);
    ok = false;
  }
  return ok;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& json, std::string name, AssetReader& reader) {
  PathRef root;
  if (!reader.ExpectObject(json, root, {"length", "wrapMode", "relative", "curves", "events"})) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  float length = -1;
  bool ok = reader.Optional(json, root, "length", length);
  int wrap = 0;
  ok = reader.OptionalName(json, root, "wrapMode", {"Once", "Loop", "PingPong", "ClampForever"}, wrap) && ok;
  // The list of names leaves out Default, so index 0 (Once) is enum value 1.
  clip->wrapMode = static_cast<WrapMode>(wrap + 1);
  ok = reader.Optional(json, root, "relative", clip->relative) && ok;
  if (const Json* curves = reader.OptionalArray(json, root, "curves")) {
    PathRef at = root.Key("curves");
    for (size_t i = 0; i < curves->size(); ++i) {
      ClipCurve curve;
      if (ReadCurve((*curves)[i], at.Index(i), curve, reader)) {
        clip->AddCurve(std::move(curve));
      } else {
        ok = false;
      }
    }
  } else {
    ok = false;
  }
  if (const Json* events = reader.OptionalArray(json, root, "events")) {
    PathRef at = root.Key("events");
    for (size_t i = 0; i < events->size(); ++i) {
      AnimationEvent event;
      if (ReadEvent((*events)[i], at.Index(i), event, reader)) {
        clip->AddEvent(std::move(event));
      } else {
        ok = false;
      }
    }
  } else {
    ok = false;
  }
  // Set last, since AddCurve and AddEvent raise the length: keys up to 1.5 with a "length" of 1
  // give a clip of 1 second.
  if (json.contains("length") && ok) {
    if (length < 0) {
      reader.Fail(root.Key("length"), "a length of 0 or more", json["length"]);
      ok = false;
    } else {
      clip->length = length;
    }
  }
  if (!ok || !reader.ok()) return nullptr;
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& file, std::string name, std::string& error) {
  AssetReader reader(file);
  Json json;
  std::shared_ptr<AnimationClip> clip;
  if (ReadJsonFile(file, json, reader)) clip = Parse(json, std::move(name), reader);
  // Covers an unreadable file as well as a clip that failed to parse; on success `error` is left
  // untouched.
  if (!clip) error = reader.ErrorText();
  return clip;
}

}  // namespace engine
