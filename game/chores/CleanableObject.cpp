/*
 * Keeps one cleanliness value per vertex and shows it through the colours of a private mesh copy.
 * Start prepares the mesh and dirties it, then each spray hit raises nearby vertices, pushes the
 * colours and recomputes the mean dirt. Reaching the threshold finishes the surface. The colour
 * array must match the mesh's vertex count, so it is sized only after the final mesh is in place.
 */
#include "game/chores/CleanableObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/VertexColors.h"

namespace {
// A flat mesh (every vertex at height 0) is split as a plane, anything else as a box.
std::shared_ptr<engine::Mesh> Split(const engine::Mesh* mesh, int divisions) {
  // No mesh counts as not flat and gives a box, while a mesh without vertices passes the test and
  // gives a plane.
  const bool flat = mesh && std::all_of(mesh->vertices.begin(), mesh->vertices.end(),
                                        [](const engine::Vec3& v) { return std::abs(v.y) < 1e-6f; });
  if (flat) return engine::meshes::SubdividedPlane({1, 1}, divisions);
  return engine::meshes::SubdividedBox({1, 1, 1}, divisions);
}
}  // namespace

void CleanableObject::Start() {
  if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
  // Leaving early keeps `mesh` null, and later hits then do nothing.
  if (!meshFilter) return;
  if (subdivisions > 0) meshFilter->mesh = Split(meshFilter->mesh.get(), subdivisions);
  if (!meshFilter->mesh) return;
  mesh = engine::vertexcolors::Instantiate(*meshFilter);
  vertexLength = static_cast<int>(mesh->vertices.size());
  vertexColors.assign(mesh->vertices.size(), engine::Color::White());
  RandomDirty();
}

void CleanableObject::RandomDirty() {
  engine::Random& random = engine::Random::Get();
  for (engine::Color& c : vertexColors) {
    // With a maximum of 0.4 the vertices start between 0 and 0.4 clean, a mean dirt of about 0.8.
    // The clamp matters when the maximum is set above 1.
    const float v = std::clamp(random.Range(0.0f, maximumRange), 0.0f, 1.0f);
    c = engine::Color{v, v, v, 1};
  }
  PushColors();
  remainingDirt = CalculateRemainingDirt();
}

float CleanableObject::CalculateRemainingDirt() const {
  if (vertexColors.empty()) return 0;
  double dirt = 0;
  // Dirt is the red channel's distance from 1: vertices at 1, 0.5 and 0 average to 0.5.
  for (const engine::Color& c : vertexColors) dirt += 1.0 - c.r;
  return static_cast<float>(dirt / static_cast<double>(vertexColors.size()));
}

void CleanableObject::UpdateVertexColors(engine::Vec3 particlePosition) {
  if (isCleaned || !mesh) return;
  const size_t n = std::min(vertexColors.size(), mesh->vertices.size());
  for (size_t i = 0; i < n; ++i) {
    // Measured in world space, so the object's scale affects how many vertices one hit reaches.
    const float d = glm::length(engine::vertexcolors::WorldVertex(*mesh, transform(), i) - particlePosition);
    // Inside the radius a vertex at 0.4 is raised to 0.5, and one at 0.2 or closer to 1. At 0.5
    // and beyond nothing changes.
    if (d >= kHitRadius) continue;
    // A hit right on the vertex cleans it fully (the reach over a zero distance is unbounded).
    const float v = d > 0 ? std::min(kCleanReach / d, 1.0f) : 1.0f;
    // Cleanliness only ever goes up.
    if (vertexColors[i].r < v) vertexColors[i] = engine::Color{v, v, v, 1};
  }
  PushColors();
  remainingDirt = CalculateRemainingDirt();
  if (remainingDirt <= minimumDirt) Clean();
}

void CleanableObject::Clean() {
  std::fill(vertexColors.begin(), vertexColors.end(), engine::Color{1, 1, 1, 1});
  PushColors();
  remainingDirt = CalculateRemainingDirt();
  // Stops further hits from being processed and tells ChoreProgress that the wash is over.
  isCleaned = true;
  gameObject().SetActive(false);
}

void CleanableObject::PushColors() {
  // The whole array is copied over. Before Start there is no mesh yet, and RandomDirty or Clean
  // may be called by name that early.
  if (mesh) mesh->colors = vertexColors;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(CleanableObject, [](auto& r) {
  r.Field("meshFilter", &CleanableObject::meshFilter);
  r.Field("minimumDirt", &CleanableObject::minimumDirt);
  r.Field("maximumRange", &CleanableObject::maximumRange);
  r.Field("subdivisions", &CleanableObject::subdivisions);
  r.Method("RandomDirty", &CleanableObject::RandomDirty);
  r.Method("Clean", &CleanableObject::Clean);
});
