/*
 * Reads timelines from JSON and works out how strongly each clip counts at a given time. LoadFile
 * hands the parsed file to Parse, which reads each track; a track is made by the factory
 * registered for its type and in turn makes the asset for each of its clips. Once a track's clips
 * are read they are sorted and their overlaps become fades, and last the total duration is
 * settled. Reading goes on after most errors so that one pass reports several of them through the
 * shared AssetReader, but a timeline with any error comes back as null.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "engine/anim/TimelineTracks.h"

namespace engine {

using content::Json;
using content::PathRef;

float TimelineClip::WeightAt(double t) const {
  if (!IsActiveAt(t)) return 0;
  double w = 1;
  if (blendIn > 0 && t < start + blendIn) w = (t - start) / blendIn;
  if (blendOut > 0 && t > end() - blendOut) w = std::min(w, (end() - t) / blendOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

namespace {

// Reads `fields` into `object` through the reflection of its dynamic type.
template <class Base>
bool ReadReflectedFields(Base* self, const Json& fields, AssetReader& reader, const PathRef& path) {
  // typeid on the dereferenced pointer gives the derived class, so the base-class ReadFields
  // serves custom clips and tracks unchanged.
  const content::TypeInfo* type = content::TypeRegistry::Global().Find(std::type_index(typeid(*self)));
  if (!type) {
    // An unregistered class is fine as long as the file sets nothing on it; ReadClip passes an
    // empty object when "fields" is absent.
    if (fields.is_object() && fields.empty()) return true;
    reader.FailMessage(path, "this type has no fields to set (register them with SNEAK_REFLECT)");
    return false;
  }
  // dynamic_cast to void* yields the address of the whole derived object, which is what the record
  // of that type describes; a base pointer may point elsewhere inside it.
  return content::ReadRecord(fields, *type, dynamic_cast<void*>(self), reader, path);
}

std::map<std::string, TimelineTrackTypes::Factory, std::less<>>& Factories() {
  // Built on first use, because SNEAK_TIMELINE_TRACK registers from static initializers in other
  // source files, whose order is not fixed. std::less<> lets Create look up a string_view without
  // making a string.
  static std::map<std::string, TimelineTrackTypes::Factory, std::less<>> factories = [] {
    std::map<std::string, TimelineTrackTypes::Factory, std::less<>> built;
    built["ActivationTrack"] = [] { return std::make_unique<ActivationTrack>(); };
    built["AnimationTrack"] = [] { return std::make_unique<AnimationTrack>(); };
    built["SignalTrack"] = [] { return std::make_unique<SignalTrack>(); };
    return built;
  }();
  return factories;
}

}  // namespace

bool TimelineClipAsset::ReadFields(const Json& fields, AssetReader& reader, const PathRef& path) {
  return ReadReflectedFields(this, fields, reader, path);
}

bool TrackAsset::ReadFields(const Json& fields, AssetReader& reader, const PathRef& path) {
  return ReadReflectedFields(this, fields, reader, path);
}

void TrackAsset::ArrangeClips() {
  // Stable, so clips with the same start keep their order from the file.
  std::stable_sort(clips.begin(), clips.end(),
                   [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
  for (size_t i = 1; i < clips.size(); ++i) {
    // Clips from 0 to 4 and from 3 to 6 overlap by 4 - 3 = 1, so the first fades out and the
    // second fades in over 1 second. This replaces fades given in the file; clips that only touch
    // keep theirs.
    double overlap = std::min(clips[i - 1].end(), clips[i].end()) - clips[i].start;
    if (overlap <= 0) continue;
    clips[i].blendIn = overlap;
    clips[i - 1].blendOut = overlap;
  }
}

void TimelineTrackTypes::Register(std::string name, Factory factory) {
  // Registering a name again replaces its factory, the built-in ones included.
  Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<TrackAsset> TimelineTrackTypes::Create(std::string_view name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  auto track = it->second();
  if (track) track->typeName = std::string(name);
  return track;
}

std::vector<std::string> TimelineTrackTypes::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

TrackAsset* TimelineAsset::FindTrack(std::string_view trackName) const {
  for (const auto& t : tracks) {
    if (t->name == trackName) return t.get();
  }
  return nullptr;
}

namespace {

bool ReadClip(const Json& j, const PathRef& path, const TrackAsset& track, TimelineClip& clip, AssetReader& r) {
  if (!r.ExpectObject(j, path, {"name", "start", "duration", "clipIn", "speed", "blendIn", "blendOut", "fields"})) {
    return false;
  }
  bool ok = r.Optional(j, path, "name", clip.displayName);
  // `ok` stands on the right of && so that each read still runs, and reports its own error, after
  // an earlier one failed.
  ok = r.Required(j, path, "start", clip.start) && ok;
  ok = r.Optional(j, path, "clipIn", clip.clipIn) && ok;
  ok = r.Optional(j, path, "speed", clip.timeScale) && ok;
  ok = r.Optional(j, path, "blendIn", clip.blendIn) && ok;
  ok = r.Optional(j, path, "blendOut", clip.blendOut) && ok;
  // The asset and its fields come before the duration, because defaultDuration may depend on them.
  // That default is stored first and a "duration" key then overrides it.
  std::unique_ptr<TimelineClipAsset> asset = track.CreateClipAsset();
  if (asset) {
    Json none = Json::object();
    ok = asset->ReadFields(j.contains("fields") ? j["fields"] : none, r, path.Key("fields")) && ok;
  }
  clip.duration = asset ? asset->defaultDuration() : 0;
  ok = r.Optional(j, path, "duration", clip.duration) && ok;
  if (!ok) return false;
  auto nonNegative = [&](std::string_view key, double v) {
    if (v >= 0) return true;
    r.Fail(path.Key(key), "a time of 0 or more seconds", j[key]);
    return false;
  };
  ok = nonNegative("start", clip.start);
  // Optional keys are checked only when present, since the error message quotes j[key].
  if (j.contains("clipIn")) ok = nonNegative("clipIn", clip.clipIn) && ok;
  if (j.contains("blendIn")) ok = nonNegative("blendIn", clip.blendIn) && ok;
  if (j.contains("blendOut")) ok = nonNegative("blendOut", clip.blendOut) && ok;
  // Catches a zero or negative length from either source; the message depends on whether the file
  // gave a duration or the asset had no default.
  if (!(clip.duration > 0)) {
    if (j.contains("duration")) {
      r.Fail(path.Key("duration"), "a duration above 0 seconds", j["duration"]);
    } else {
      r.FailMessage(path.Key("duration"), "missing (required for this kind of clip)");
    }
    ok = false;
  }
  // The small tolerance absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3 in doubles and
  // must still fit a clip of 0.3 seconds.
  if (ok && clip.blendIn + clip.blendOut > clip.duration + 1e-9) {
    r.FailMessage(path, "blendIn and blendOut together are longer than the clip");
    ok = false;
  }
  clip.asset = std::move(asset);
  return ok;
}

bool ReadTrack(const Json& j, const PathRef& path, TimelineAsset& timeline, AssetReader& r) {
  if (!r.ExpectObject(j, path, {"name", "type", "muted", "fields", "clips"})) return false;
  std::string type;
  if (!r.Required(j, path, "type", type)) return false;
  std::unique_ptr<TrackAsset> track = TimelineTrackTypes::Create(type);
  if (!track) {
    std::string known;
    for (const std::string& n : TimelineTrackTypes::Names()) known += (known.empty() ? "" : ", ") + n;
    r.Fail(path.Key("type"), "a track type (" + known + ")", j["type"]);
    return false;
  }
  bool ok = r.Required(j, path, "name", track->name);
  // Compares with the tracks accepted so far; this one is added only at the end, so it cannot
  // match itself.
  if (ok && timeline.FindTrack(track->name)) {
    r.FailMessage(path.Key("name"), "a second track named \"" + track->name + "\" (the director binds by name)");
    ok = false;
  }
  ok = r.Optional(j, path, "muted", track->muted) && ok;
  if (j.contains("fields")) ok = track->ReadFields(j["fields"], r, path.Key("fields")) && ok;
  const Json* clips = r.OptionalArray(j, path, "clips");
  if (!clips) return false;
  for (size_t i = 0; i < clips->size(); ++i) {
    TimelineClip clip;
    if (ReadClip((*clips)[i], path.Key("clips").Index(i), *track, clip, r)) {
      track->clips.push_back(std::move(clip));
    } else {
      ok = false;
    }
  }
  // Waits for all clips, as the file may list them in any order and fades depend on neighbours by
  // start time.
  track->ArrangeClips();
  if (ok) timeline.tracks.push_back(std::move(track));
  return ok;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const Json& json, std::string name, AssetReader& reader) {
  PathRef root;
  if (!reader.ExpectObject(json, root, {"duration", "tracks"})) return nullptr;
  auto timeline = std::make_shared<TimelineAsset>();
  timeline->name = std::move(name);
  bool ok = true;
  const Json* tracks = reader.OptionalArray(json, root, "tracks");
  if (!tracks) return nullptr;
  for (size_t i = 0; i < tracks->size(); ++i) {
    ok = ReadTrack((*tracks)[i], root.Key("tracks").Index(i), *timeline, reader) && ok;
  }
  // The default length is the latest clip end over all tracks, muted ones included. An explicit
  // "duration" may be shorter or longer than that.
  double end = 0;
  for (const auto& t : timeline->tracks) {
    for (const TimelineClip& c : t->clips) end = std::max(end, c.end());
  }
  timeline->duration = end;
  if (json.contains("duration")) {
    ok = reader.Required(json, root, "duration", timeline->duration) && ok;
    if (ok && timeline->duration < 0) {
      reader.Fail(root.Key("duration"), "a duration of 0 or more seconds", json["duration"]);
      ok = false;
    }
  }
  // The reader is asked as well, so an error it recorded still rejects the timeline even if no
  // call returned false.
  if (!ok || !reader.ok()) return nullptr;
  return timeline;
}

std::shared_ptr<TimelineAsset> TimelineAsset::LoadFile(const std::string& file, std::string name, std::string& error) {
  AssetReader reader(file);
  Json json;
  std::shared_ptr<TimelineAsset> timeline;
  if (ReadJsonFile(file, json, reader)) timeline = Parse(json, std::move(name), reader);
  // `error` is written only on failure; on success it keeps whatever the caller had in it.
  if (!timeline) error = reader.ErrorText();
  return timeline;
}

}  // namespace engine
