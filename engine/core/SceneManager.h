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

// The build list (index <-> name), loading by index or name, the active scene and the persistent one.
// Loads requested during a frame happen at the end of that frame; the new scene's Start calls come in the
// next frame.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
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
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::function<void(Scene&)> fallback_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::pair<std::string, int>> pending_;
  std::vector<AsyncLoad> async_;
};

}  // namespace engine
