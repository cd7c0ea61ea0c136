/*
 * Keeps one replaceable active scene and one persistent scene, and swaps the active one on
 * request. Load calls only resolve a name or build index and queue the work, which ProcessLoads
 * later carries out. A plain load is built and activated in one call, while an async load is built
 * in one call and activated in a later one, once its operation allows it. Builders fill a scene
 * while it is still asleep, so a failed build leaves the active scene untouched.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
  active_ = std::make_unique<Scene>(world, "Untitled", -1);
  active_->Activate();
  persistent_ = std::make_unique<Scene>(world, "DontDestroyOnLoad", -1);
  persistent_->Activate();
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::SetBuildList(std::vector<std::string> names) {
  std::vector<BuildListEntry> entries;
  entries.reserve(names.size());
  for (std::string& name : names) entries.push_back({std::move(name), {}});
  lists_[std::string(kMainBuildList)] = std::move(entries);
  UseBuildList(kMainBuildList);
}

void SceneManager::AddBuildList(std::string listName, std::vector<BuildListEntry> entries) {
  // The working copies in buildList_ and files_ go stale when the list in use is replaced, so it
  // is applied again.
  const bool active = listName == activeList_;
  lists_[listName] = std::move(entries);
  if (active) UseBuildList(listName);
}

bool SceneManager::UseBuildList(std::string_view listName) {
  auto it = lists_.find(std::string(listName));
  // An unknown name leaves the current list in force.
  if (it == lists_.end()) {
    Log::Error("There is no build list \"{}\"", listName);
    return false;
  }
  activeList_ = it->first;
  buildList_.clear();
  files_.clear();
  for (const BuildListEntry& entry : it->second) {
    buildList_.push_back(entry.name);
    // Only names whose file differs are stored; SceneFileOf returns the name itself for the rest.
    if (!entry.file.empty() && entry.file != entry.name) files_[entry.name] = entry.file;
  }
  return true;
}

std::string SceneManager::SceneFileOf(std::string_view name) const {
  auto it = files_.find(std::string(name));
  return it == files_.end() ? std::string(name) : it->second;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::optional<std::string> SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return std::nullopt;
  return buildList_[static_cast<size_t>(buildIndex)];
}

void SceneManager::RegisterBuilder(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::CanBuild(std::string_view name) const {
  return builders_.count(std::string(name)) > 0 || static_cast<bool>(fallback_);
}

std::optional<std::pair<std::string, int>> SceneManager::Resolve(int buildIndex) const {
  auto name = NameOf(buildIndex);
  if (!name) {
    Log::Error("No scene has build index {} (the build list has {})", buildIndex, buildList_.size());
    return std::nullopt;
  }
  return std::make_pair(*name, buildIndex);
}

std::optional<std::pair<std::string, int>> SceneManager::Resolve(const std::string& name) const {
  const int index = BuildIndexOf(name);
  // A scene with its own builder loads by name even when unlisted, with index -1. The fallback
  // alone doesn't admit an unlisted name.
  if (index < 0 && builders_.count(name) == 0) {
    Log::Error("Scene \"{}\" is not in the build list", name);
    return std::nullopt;
  }
  return std::make_pair(name, index);
}

bool SceneManager::LoadScene(int buildIndex) {
  auto r = Resolve(buildIndex);
  // A later request overwrites an earlier one still waiting, while a request that fails to resolve
  // leaves it in place.
  if (r) pending_ = r;
  return r.has_value();
}

bool SceneManager::LoadScene(const std::string& name) {
  auto r = Resolve(name);
  if (r) pending_ = r;
  return r.has_value();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (auto r = Resolve(buildIndex)) {
    async_.push_back(AsyncLoad{op, r->first, r->second, nullptr});
  } else {
    // Marked done as well as failed, so code waiting for the operation doesn't wait forever.
    op->failed_ = op->done_ = true;
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (auto r = Resolve(name)) {
    async_.push_back(AsyncLoad{op, r->first, r->second, nullptr});
  } else {
    op->failed_ = op->done_ = true;
  }
  return op;
}

std::vector<Scene*> SceneManager::loadedScenes() { return {active_.get(), persistent_.get()}; }

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, int buildIndex) {
  auto scene = std::make_unique<Scene>(world_, name, buildIndex);
  auto it = builders_.find(name);
  try {
    if (it != builders_.end()) {
      it->second(*scene);
    } else if (fallback_) {
      fallback_(*scene);
    } else {
      // Thrown into the catch below, so a missing builder is logged and reported like a builder
      // that failed.
      throw std::runtime_error("no builder knows this scene");
    }
  } catch (const std::exception& e) {
    Log::Error("Scene \"{}\" could not be loaded: {}", name, e.what());
    return nullptr;
  }
  return scene;
}

void SceneManager::Replace(std::unique_ptr<Scene> next) {
  // The old scene is told and emptied before the new one wakes, so Awake in the new scene never
  // runs beside the old scene's objects. Listeners come last and see a scene that is already
  // awake.
  world_.SceneUnloading(*active_);
  active_->DestroyAll();
  active_ = std::move(next);
  active_->Activate();
  for (auto& listener : sceneLoaded) listener(*active_);
}

void SceneManager::ProcessLoads() {
  if (pending_) {
    const auto [name, index] = *pending_;
    // Cleared before building, so a load requested by a builder, an Awake or a listener is kept
    // for the next call.
    pending_.reset();
    if (auto scene = Build(name, index)) Replace(std::move(scene));
    return;
  }
  for (size_t i = 0; i < async_.size(); ++i) {
    AsyncLoad& load = async_[i];
    if (!load.staged) {
      load.staged = Build(load.name, load.buildIndex);
      if (!load.staged) {
        load.op->failed_ = load.op->done_ = true;
        // Steps back so that ++i lands on the element that moved into this place. At i = 0 the
        // unsigned value wraps and ++i brings it back to 0.
        async_.erase(async_.begin() + static_cast<long>(i--));
        continue;
      }
      // Stays at 0.9 until activation, which is at the earliest in the next call.
      load.op->progress_ = 0.9f;
      continue;
    }
    if (load.op->allowSceneActivation) {
      // Scene and operation are taken out before the erase, which invalidates `load`. Erasing
      // before Replace also lets waking objects and listeners queue new async loads.
      std::unique_ptr<Scene> scene = std::move(load.staged);
      std::shared_ptr<AsyncOperation> op = load.op;
      async_.erase(async_.begin() + static_cast<long>(i));
      Replace(std::move(scene));
      op->progress_ = 1.0f;
      op->done_ = true;
      return;  // one activation per frame
    }
  }
}

void SceneManager::UnloadAll() {
  // Queued and staged loads are dropped first so none can activate later. Persistent objects go
  // last and still exist while the active scene's destroy hooks run.
  pending_.reset();
  async_.clear();
  if (active_) active_->DestroyAll();
  if (persistent_) persistent_->DestroyAll();
}

}  // namespace engine
