#include "engine/nav/NavMeshSystem.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

// Bumped whenever the baking code changes what it makes from the same input, so old cache files go unused.
constexpr uint32_t kBakeFormat = 1;

// Walks by activeSelf rather than activeInHierarchy, so the answer is right even while a scene is still
// waking its objects (an agent waking early in the scene asks for the navmesh before the floor is awake).
void GatherFrom(const SceneObject& object, NavGeometry& out) {
  if (!object.activeSelf() || object.IsDestroying()) return;
  for (MeshFilter* filter : object.GetComponents<MeshFilter>()) {
    if (filter->isStatic && filter->mesh) out.Add(*filter->mesh, object.transform().localToWorldMatrix());
  }
  for (const auto& child : object.children()) GatherFrom(*child, out);
}

uint64_t KeyOf(const NavGeometry& geometry, const NavMeshBakeSettings& settings) {
  uint64_t hash = kHashSeed;
  const uint32_t versions[] = {kBakeFormat, static_cast<uint32_t>(DT_NAVMESH_VERSION)};
  HashBytes(hash, versions, sizeof(versions));
  settings.HashInto(hash);
  geometry.HashInto(hash);
  return hash;
}

}  // namespace

NavMeshSystem::NavMeshSystem(World& world) : world_(world) {
  world.scenes().sceneLoaded.push_back([this](Scene&) { Bake(); });
}

NavMeshSystem::~NavMeshSystem() {
  for (NavMeshAgent* agent : agents_) agent->system_ = nullptr;
}

void NavMeshSystem::SetSettings(const NavMeshBakeSettings& settings) {
  settings_ = settings;
  dirty_ = true;
}

NavGeometry NavMeshSystem::GatherStaticGeometry() const {
  NavGeometry geometry;
  for (Scene* scene : world_.scenes().loadedScenes()) {
    for (const auto& root : scene->roots()) GatherFrom(*root, geometry);
  }
  return geometry;
}

NavMesh* NavMeshSystem::Bake() { return Bake(GatherStaticGeometry()); }

NavMesh* NavMeshSystem::Bake(const NavGeometry& geometry) {
  dirty_ = false;
  const uint64_t key = KeyOf(geometry, settings_);
  lastBake_ = {};
  lastBake_.key = key;
  lastBake_.triangles = geometry.triangleCount();
  if (baked_ && key == meshKey_) {
    lastBake_.reused = true;
    lastBake_.polygons = mesh_ ? mesh_->polygonCount() : 0;
    return mesh_.get();
  }
  std::unique_ptr<NavMesh> mesh;
  if (auto data = cache_.Read(key)) {
    mesh = NavMesh::FromData(*data);
    lastBake_.fromCache = mesh != nullptr;
  }
  if (!mesh) {
    mesh = NavMesh::Bake(geometry, settings_);
    if (mesh) cache_.Write(key, mesh->data());
  }
  lastBake_.polygons = mesh ? mesh->polygonCount() : 0;
  Replace(std::move(mesh), key);
  baked_ = true;
  return mesh_.get();
}

NavMesh* NavMeshSystem::navMesh() {
  if (dirty_) Bake();
  return mesh_.get();
}

void NavMeshSystem::Clear() {
  Replace(nullptr, 0);
  baked_ = false;
  dirty_ = true;
}

void NavMeshSystem::Replace(std::unique_ptr<NavMesh> mesh, uint64_t key) {
  // Agents hold polygon references into the old mesh: they re-place themselves at their next step.
  mesh_ = std::move(mesh);
  meshKey_ = key;
  ++generation_;
  for (NavMeshAgent* agent : agents_) agent->OnNavMeshReplaced();
}

void NavMeshSystem::PreLateUpdate() {
  const float dt = world_.time().deltaTime();
  if (agents_.empty()) return;
  NavMesh* mesh = navMesh();
  // Index loop: an agent never adds or removes agents while it steps, but stay safe if one ever does.
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(mesh, dt);
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) { std::erase(agents_, &agent); }

}  // namespace engine
