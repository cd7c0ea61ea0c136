#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"

namespace engine {

class NavMeshAgent;

// The walkable area of the loaded scenes and the agents that walk on it.
//
// The navmesh is baked from every active object whose MeshFilter is static, in world space, when a scene has
// loaded (and on first use, so agents that wake with the scene find it). A bake first hashes the geometry and
// the settings; an unchanged level reuses the navmesh it has, and a level baked before is read from the disk
// cache instead of being rebuilt. Static geometry added later joins the navmesh at the next Bake().
//
// Agents move once per frame after Update and the routines (before the animators), on game time, so
// destinations set in Update are walked towards in the same frame and a time scale of 0 freezes them.
class NavMeshSystem final : public WorldSystem {
 public:
  explicit NavMeshSystem(World& world);
  ~NavMeshSystem() override;

  int order() const override { return -50; }
  void PreLateUpdate() override;
  void OnSceneUnloading(Scene&) override { dirty_ = true; }

  const NavMeshBakeSettings& settings() const { return settings_; }
  // Takes effect at the next bake.
  void SetSettings(const NavMeshBakeSettings& settings);
  const NavMeshCache& cache() const { return cache_; }
  // An empty path switches the disk cache off.
  void SetCacheDirectory(std::filesystem::path directory) { cache_ = NavMeshCache(std::move(directory)); }

  // Bakes the static geometry of the loaded scenes (see above) and returns the navmesh, null when nothing is
  // walkable.
  NavMesh* Bake();
  // Bakes the given triangles instead of the scenes'.
  NavMesh* Bake(const NavGeometry& geometry);
  // The static triangles of the loaded scenes, in world space, in hierarchy order.
  NavGeometry GatherStaticGeometry() const;

  // The current navmesh, baked first when the scene has changed since the last bake; null when nothing is
  // walkable.
  NavMesh* navMesh();
  // Forgets the navmesh (the next use bakes again, from the cache when it can).
  void Clear();
  // Bumped whenever the navmesh is replaced; agents re-place themselves when it changes.
  uint64_t generation() const { return generation_; }

  struct BakeReport {
    uint64_t key = 0;
    size_t triangles = 0;
    int polygons = 0;
    bool reused = false;     // the geometry had not changed: the navmesh in memory was kept
    bool fromCache = false;  // read from the disk cache
  };
  const BakeReport& lastBake() const { return lastBake_; }

  const std::vector<NavMeshAgent*>& agents() const { return agents_; }

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Replace(std::unique_ptr<NavMesh> mesh, uint64_t key);

  World& world_;
  NavMeshBakeSettings settings_;
  NavMeshCache cache_;
  std::unique_ptr<NavMesh> mesh_;
  uint64_t meshKey_ = 0;
  bool dirty_ = true;
  bool baked_ = false;
  uint64_t generation_ = 0;
  BakeReport lastBake_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
