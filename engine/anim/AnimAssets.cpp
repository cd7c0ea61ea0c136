/*
 * Loads animation clips, controllers, avatars and timelines by name and keeps one shared copy of
 * each in a process-wide store. A name goes through the cache, then the recorded failures, then
 * the name check, and only then to a JSON file; clip names with an '@' go to the model source
 * instead. The loaders that take an error string hand the failure back, and the short-named ones
 * wrap them and log it. Changing the content directory empties the store. The model source has to
 * be set before the first avatar that names a model is loaded, because a failed avatar stays
 * failed until the cache is cleared.
 */
#include "engine/anim/AnimAssets.h"

#include <filesystem>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AssetReader.h"
#include "engine/anim/Timeline.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine::anim_assets {

namespace {

struct Library {
  std::string directory;  // empty: the content root the rest of the engine reads (content::ContentDir())
  // Holds clips read from files, clips from models under their full "<model>@<animation>" name,
  // and clips put in by AddClip. The std::less<> comparator lets a string_view be looked up
  // without building a string.
  std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers;
  std::map<std::string, std::shared_ptr<Avatar>, std::less<>> avatars;
  std::map<std::string, std::shared_ptr<TimelineAsset>, std::less<>> timelines;
  std::map<std::string, std::string, std::less<>> failures;  // "<kind>:<name>" -> error, reported once
  ModelSource models;
};

// Built on the first call, so it exists even if another file's static initialiser is what first
// asks for it.
Library& Lib() {
  static Library library;
  return library;
}

// The shared path of all the file loaders. `load` gets the file path, the name and the error
// string, and returns null on failure; both outcomes are remembered, so a file is read once until
// ClearCache.
template <class T, class LoadFn>
std::shared_ptr<T> LoadCached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view kind,
                              std::string_view folder, std::string_view name, std::string& error, LoadFn&& load) {
  // The cache comes before the failures, so a clip added in code under a name that failed earlier
  // is found.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string key;
  // The kind keeps equal names apart: "clip:Intro" may fail while "timeline:Intro" loads.
  key.append(kind).append(":").append(name);
  if (auto it = Lib().failures.find(key); it != Lib().failures.end()) {
    error = it->second;
    return nullptr;
  }
  // Must stay ahead of building the path, since the name is pasted into it unchanged. A refused
  // name is not recorded as a failure; it is simply checked again next time.
  if (!IsSafeName(name)) {
    error.assign("\"").append(name).append("\" is not a name inside the content folder");
    return nullptr;
  }
  std::string file;
  file.append(ContentDirectory()).append("/").append(folder).append("/").append(name).append(".json");
  std::shared_ptr<T> asset = load(file, std::string(name), error);
  if (!asset) {
    Lib().failures[key] = error;
    return nullptr;
  }
  cache.emplace(std::string(name), asset);
  return asset;
}

// Passes the asset through and logs a null one the first time its kind and name turn up. The set
// of reported names is separate from the failures and ClearCache leaves it alone.
template <class T>
std::shared_ptr<T> Logged(std::shared_ptr<T> asset, std::string_view kind, std::string_view name,
                          const std::string& error) {
  if (!asset) {
    static std::map<std::string, bool, std::less<>> reported;
    std::string key = std::string(kind) + ":" + std::string(name);
    if (!reported[key]) Log::Error("Animation: {} \"{}\" not loaded: {}", kind, name, error);
    reported[key] = true;
  }
  return asset;
}

// Builds an avatar from its JSON in two layers: the model's nodes first, then the file's own
// "bones". Problems gather in the reader, so one pass can report several, and any of them makes
// the result null.
std::shared_ptr<Avatar> ParseAvatar(const std::string& file, std::string name, std::string& error) {
  AssetReader reader(file);
  content::Json json;
  if (!ReadJsonFile(file, json, reader)) {
    error = reader.ErrorText();
    return nullptr;
  }
  content::PathRef root;
  auto avatar = std::make_shared<Avatar>();
  avatar->name = std::move(name);
  if (reader.ExpectObject(json, root, {"root", "bones", "model"})) {
    // Read before the model's nodes, whose paths are prefixed with it.
    reader.Optional(json, root, "root", avatar->root);
    std::string model;
    reader.Optional(json, root, "model", model);
    if (!model.empty()) {
      // Every node of the model by its name, at its path below the root; "bones" entries still win.
      std::vector<std::pair<std::string, std::string>> nodes;
      std::string modelError;
      if (!Lib().models.nodes) {
        reader.FailMessage(root.Key("model"), "models cannot be read here");
      } else if (!Lib().models.nodes(model, nodes, modelError)) {
        reader.FailMessage(root.Key("model"), "model \"" + model + "\" cannot be used: " + modelError);
      } else {
        for (const auto& [nodeName, path] : nodes) {
          // With root "Boy", the node path "Armature/Hips" becomes "Boy/Armature/Hips". emplace
          // keeps the first of two nodes that share a name.
          avatar->bones.emplace(nodeName, avatar->root.empty() ? path : avatar->root + "/" + path);
        }
      }
    }
    if (json.contains("bones")) {
      const content::Json& bones = json["bones"];
      if (!bones.is_object()) {
        reader.Fail(root.Key("bones"), "an object of names and paths", bones);
      } else {
        for (auto it = bones.begin(); it != bones.end(); ++it) {
          std::string path;
          // These paths are stored as written, without the root in front.
          if (content::Codec<std::string>::Read(it.value(), path, reader, root.Key("bones").Key(it.key()))) {
            avatar->bones[it.key()] = path;  // over a model's path of the same name
          }
        }
      }
    }
  }
  if (!reader.ok()) {
    error = reader.ErrorText();
    return nullptr;
  }
  return avatar;
}

}  // namespace

size_t ValidateAll(std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  size_t checked = 0;
  // Walks one folder and its subfolders, passing each JSON file to `load` as a name:
  // "clips/Father/Walk.json" becomes "Father/Walk". A missing folder adds neither errors nor files
  // to the count.
  auto each = [&](const std::string& folder, auto load) {
    const fs::path root = fs::path(ContentDirectory()) / folder;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::string name = fs::relative(it->path(), root).replace_extension().generic_string();
      if (folder == "animators" && name.rfind("avatars/", 0) == 0) continue;  // checked as avatars
      std::string error;
      if (!load(name, error)) errors.push_back(error);
      // Failed files count too.
      ++checked;
    }
  };
  // The loaders that do not log are used here, so errors end up in the caller's list. What loads
  // stays in the cache.
  each("clips", [](const std::string& n, std::string& e) { return LoadClip(n, e) != nullptr; });
  each("animators", [](const std::string& n, std::string& e) { return LoadController(n, e) != nullptr; });
  each("animators/avatars", [](const std::string& n, std::string& e) { return LoadAvatar(n, e) != nullptr; });
  each("timelines", [](const std::string& n, std::string& e) { return LoadTimeline(n, e) != nullptr; });
  return checked;
}

void SetContentDirectory(std::string directory) {
  // Setting the same directory again keeps the cache, and with it the clips added in code; a
  // different one drops them all.
  if (directory == Lib().directory) return;
  Lib().directory = std::move(directory);
  ClearCache();
}

std::string ContentDirectory() { return Lib().directory.empty() ? content::ContentDir().string() : Lib().directory; }

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find(':') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // `<=` lets a trailing slash be seen: for "a/" the last round starts at 2, the length of the
  // name, finds an empty part and refuses it.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<AnimationClip> LoadClip(std::string_view name, std::string& error) {
  // The last '@' splits the name: "Characters/Father@walk" gives the model "Characters/Father" and
  // the animation "walk".
  if (const size_t at = name.rfind('@'); at != std::string_view::npos) {
    // Looked up before the source is needed, so an '@' clip added in code works with no model
    // source set.
    if (auto it = Lib().clips.find(name); it != Lib().clips.end()) return it->second;
    if (!Lib().models.clip) {
      error.assign("clip \"").append(name).append("\": models cannot be read here");
      return nullptr;
    }
    auto clip = Lib().models.clip(name.substr(0, at), name.substr(at + 1), error);
    // Only success is kept. A failed model clip is asked for again on the next call, unlike a
    // failed file.
    if (clip) Lib().clips.emplace(std::string(name), clip);
    return clip;
  }
  return LoadCached(Lib().clips, "clip", "clips", name, error,
                    [](const std::string& file, std::string n, std::string& e) {
                      return AnimationClip::LoadFile(file, std::move(n), e);
                    });
}

std::shared_ptr<AnimatorController> LoadController(std::string_view name, std::string& error) {
  return LoadCached(Lib().controllers, "controller", "animators", name, error,
                    [](const std::string& file, std::string n, std::string& e) {
                      return AnimatorController::LoadFile(file, std::move(n), e);
                    });
}

std::shared_ptr<Avatar> LoadAvatar(std::string_view name, std::string& error) {
  return LoadCached(Lib().avatars, "avatar", "animators/avatars", name, error, ParseAvatar);
}

std::shared_ptr<TimelineAsset> LoadTimeline(std::string_view name, std::string& error) {
  return LoadCached(Lib().timelines, "timeline", "timelines", name, error,
                    [](const std::string& file, std::string n, std::string& e) {
                      return TimelineAsset::LoadFile(file, std::move(n), e);
                    });
}

// Logged takes the error by reference, so it sees what LoadClip wrote whichever argument is
// evaluated first.
std::shared_ptr<AnimationClip> Clip(std::string_view name) {
  std::string error;
  return Logged(LoadClip(name, error), "clip", name, error);
}
std::shared_ptr<AnimatorController> Controller(std::string_view name) {
  std::string error;
  return Logged(LoadController(name, error), "controller", name, error);
}
std::shared_ptr<Avatar> AvatarNamed(std::string_view name) {
  std::string error;
  return Logged(LoadAvatar(name, error), "avatar", name, error);
}
std::shared_ptr<TimelineAsset> Timeline(std::string_view name) {
  std::string error;
  return Logged(LoadTimeline(name, error), "timeline", name, error);
}

void AddClip(std::string name, std::shared_ptr<AnimationClip> clip) {
  // A clip that already has a name keeps it, even if it is filed under another.
  if (clip && clip->name.empty()) clip->name = name;
  Lib().clips[std::move(name)] = std::move(clip);
}

// Does not clear the cache: clips and avatars already loaded from the previous source stay.
void SetModelSource(ModelSource source) { Lib().models = std::move(source); }

// Assets still held elsewhere live on through their shared pointers; the next load by name makes a
// new object. The content directory and the model source are kept.
void ClearCache() {
  Lib().clips.clear();
  Lib().controllers.clear();
  Lib().avatars.clear();
  Lib().timelines.clear();
  Lib().failures.clear();
}

}  // namespace engine::anim_assets
