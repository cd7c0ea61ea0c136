#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class World;

// Progress of an asynchronous scene load. Progress climbs to 0.9 while the scene is built and holds there
// until allowSceneActivation is true; activation then replaces the current scene and progress reads 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

// Fills a new scene with its objects. Throwing leaves the current scene as it is.
using SceneBuilder = std::function<void(Scene&)>;

// One scene of a build list: the name it is opened by, and the content file it is built from (empty: the
// file of that name). Two lists may both hold a "Loading" built from different files.
struct BuildListEntry {
  std::string name;
  std::string file;
};

// The build list (index <-> name), loading by index or name, the active scene and the persistent one.
// Loads requested during a frame happen at the end of that frame; the new scene's Start calls come in the
// next frame.
//
// A game may have several named build lists, one of them active. Indices and names resolve in the active list;
// switching lists keeps the active scene and the persistent objects, so a menu can switch to another list and
// then open one of its scenes.
class SceneManager {
 public:
  static constexpr std::string_view kMainBuildList = "Main";

  explicit SceneManager(World& world);
  ~SceneManager();

  // Replaces the main list (every scene built from the file of its own name) and makes it the active one.
  void SetBuildList(std::vector<std::string> names);
  // Adds or replaces a named list; it becomes active only through UseBuildList (or when it is the active one).
  void AddBuildList(std::string listName, std::vector<BuildListEntry> entries);
  // False (and a log line) when there is no such list; the active list stays as it was.
  bool UseBuildList(std::string_view listName);
  bool HasBuildList(std::string_view listName) const { return lists_.count(std::string(listName)) > 0; }
  const std::string& activeBuildList() const { return activeList_; }
  const std::vector<std::string>& buildList() const { return buildList_; }
  // The content file the active list builds `name` from (the name itself when the list does not say).
  std::string SceneFileOf(std::string_view name) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  // -1 when the name is not in the build list.
  int BuildIndexOf(std::string_view name) const;
  std::optional<std::string> NameOf(int buildIndex) const;

  // A builder for one scene name; otherwise the fallback builder (content files) is asked.
  void RegisterBuilder(std::string name, SceneBuilder builder);
  void SetFallbackBuilder(std::function<void(Scene&)> builder) { fallback_ = std::move(builder); }
  bool CanBuild(std::string_view name) const;

  // False (and a log line) when the scene is unknown.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // The active scene first, then the persistent one.
  std::vector<Scene*> loadedScenes();
  bool HasPendingLoad() const { return pending_.has_value() || !async_.empty(); }

  // Called once per frame by the World, after deferred destruction.
  void ProcessLoads();
  // Tears everything down (the World is ending).
  void UnloadAll();

  // Listeners told after a scene has been activated.
  std::vector<std::function<void(Scene&)>> sceneLoaded;

 private:
  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    int buildIndex;
    std::unique_ptr<Scene> staged;
    int framesWaited = 0;
  };
  std::unique_ptr<Scene> Build(const std::string& name, int buildIndex);
  void Replace(std::unique_ptr<Scene> next);
  std::optional<std::pair<std::string, int>> Resolve(int buildIndex) const;
  std::optional<std::pair<std::string, int>> Resolve(const std::string& name) const;

  World& world_;
  std::unordered_map<std::string, std::vector<BuildListEntry>> lists_;
  std::string activeList_{kMainBuildList};
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, std::string> files_;  // the active list's names built from other files
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::function<void(Scene&)> fallback_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::pair<std::string, int>> pending_;
  std::vector<AsyncLoad> async_;
};

}  // namespace engine
