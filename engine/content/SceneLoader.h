#pragma once

// Scenes, prefabs, resources and data assets from JSON files under the content root.
//
//   content/build.json           {"scenes": ["First", "Loading", ...]}          (index = position)
//   content/scenes/<name>.json   {"objects": [object, ...]}
//   content/prefabs/<name>.json  {"root": object}
//   content/resources/<name>.json  the same as a prefab; named resources such as "Mode1/Level01"
//   content/assets/<name>.json   {"type": "ItemData", "fields": {...}}           (a registered record)
//
// An object:
//   {"id": 3, "name": "Father", "tag": "Player", "layer": 8 or "Player", "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "FieldOfView", "enabled": true, "fields": {"radius": 5}}],
//    "children": [object, ...]}
// Every key is optional. Ids are integers, unique within their file; references inside the file use them.
// A prefab instance is an object with "prefab": "Doors/Door": it starts as a copy of the prefab's root, its own
// keys then replace the root's name, tag, layer, activity and transform, its components and children are added,
// and "overrides": [{"object": 2, "component": "Openable", "fields": {"angle": 90}}, {"object": 4,
// "active": false}] change fields of the prefab's objects (ids of the prefab's own file; values read in the
// instancing file, so they may refer to its objects). References from the instancing file reach the instance's
// root by the instance's id.
//
// Loading checks the whole file (and the prefabs and assets it uses) before it makes anything: a bad file builds
// nothing and reports each problem with its file, JSON path, and what was expected against what was found.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine::content {

struct JsonText;

// A checked prefab (or named resource) file, ready to instance any number of times.
class Prefab {
 public:
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }

 private:
  friend struct PrefabAccess;
  std::string name_;
  std::string file_;                      // for messages
  std::shared_ptr<const JsonText> text_;  // the file as read
};

// content/prefabs/<name>.json, cached. Null (with the reason in `error`) when missing or bad.
std::shared_ptr<const Prefab> LoadPrefab(std::string_view name, std::string* error = nullptr);
// content/resources/<name>.json, cached: the named resources of the classic levels ("Mode1/Level01").
std::shared_ptr<const Prefab> LoadResource(std::string_view name, std::string* error = nullptr);

// Makes a copy of the prefab in `scene` (under `parent` when given). On an active scene the new objects wake
// once they are complete, with every field set. Null, with the reason in the log, when it cannot be built.
SceneObject* Instantiate(const Prefab& prefab, Scene& scene, SceneObject* parent = nullptr);
// By name, in the current World's active scene (or under `parent`).
SceneObject* Instantiate(std::string_view prefabName, SceneObject* parent = nullptr);
SceneObject* Instantiate(std::string_view prefabName, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// A named resource, in the current World's active scene.
SceneObject* InstantiateResource(std::string_view resourceName, SceneObject* parent = nullptr);

// Fills `scene` from content/scenes/<scene.name()>.json. Throws ContentError (and builds nothing) when the file
// or anything it uses is bad.
void BuildScene(Scene& scene);
// The same from content/scenes/<fileName>.json (a build list may build a scene name from another file).
void BuildScene(Scene& scene, std::string_view fileName);
void BuildSceneFromFile(Scene& scene, const std::filesystem::path& file);
// The same from parsed JSON; `displayName` names the file in the issues.
void BuildSceneFromJson(Scene& scene, const Json& json, const std::string& displayName);

// Reads content/build.json into the World's main build list and content/builds/<List>.json into the named
// lists, and makes content files the SceneManager's fallback builder, so scenes load by name. False, with the
// reason in `error`, when a build list is bad.
//
//   content/builds/Vehicle.json  {"scenes": ["Splash", {"name": "Loading", "file": "Vehicle/Loading"}, ...]}
bool InstallContent(World& world, std::string* error = nullptr);
std::vector<std::string> ReadBuildList(std::vector<ContentIssue>& issues);
// One build-list file (build.json or builds/<List>.json); empty, with the issues, when it is bad.
std::vector<BuildListEntry> ReadBuildListFile(const std::filesystem::path& file, std::vector<ContentIssue>& issues);
// The named lists of content/builds/, sorted by name.
std::vector<std::pair<std::string, std::vector<BuildListEntry>>> ReadOtherBuildLists(std::vector<ContentIssue>& issues);

// Checks content without building anything: every issue found (empty when good). `displayName` names the file
// in the issues. Scene files are {"objects": [...]}, prefab files {"root": {...}}.
std::vector<ContentIssue> CheckSceneJson(const Json& json, const std::string& displayName);
std::vector<ContentIssue> CheckPrefabJson(const Json& json, const std::string& displayName);
std::vector<ContentIssue> CheckAssetFile(const std::filesystem::path& file);

// A data asset by name: content/assets/<name>.json for records, or the folder and extension of the type's
// registered loader (sounds). Cached; null with the reason in `error` when missing or bad.
std::shared_ptr<void> LoadAssetOf(const AssetRequest& request, std::string_view name,
                                  std::vector<ContentIssue>& issues);
template <class T>
std::shared_ptr<T> LoadAsset(std::string_view name, std::string* error = nullptr) {
  std::vector<ContentIssue> issues;
  std::string_view typeName;
  if constexpr (requires { T::kTypeName; }) typeName = T::kTypeName;
  auto asset = LoadAssetOf(AssetRequest{typeid(T), typeName}, name, issues);
  if (!asset && error && !issues.empty()) *error = issues.front().ToString();
  return std::static_pointer_cast<T>(asset);
}

// Reads a data-asset file ({"type": <the record's name>, "fields": {...}}) as `type`; for an asset type whose
// registered loader also takes other kinds of name (a material named inside a model). Null with the issues.
std::shared_ptr<void> ReadRecordFile(const std::filesystem::path& file, const TypeInfo& type,
                                     std::vector<ContentIssue>& issues);

// The name a cached asset was loaded under ("Items/Screwdriver"), or null for an asset made by code.
const std::string* LoadedAssetName(const void* asset);

// Forgets every cached prefab, resource and asset (the content directory changed).
void ForgetCachedContent();
// Forgets the cached named resources that nothing holds any more (a classic level once it is built).
void ReleaseUnusedResources();

}  // namespace engine::content
