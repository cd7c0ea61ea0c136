#include "game/chores/CleanableObject.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/VertexColors.h"

void CleanableObject::Start() {
  if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
  if (!meshFilter || !meshFilter->mesh) return;
  mesh = engine::vertexcolors::Instantiate(*meshFilter);
  vertexLength = static_cast<int>(mesh->vertices.size());
  vertexColors.assign(mesh->vertices.size(), engine::Color::White());
  RandomDirty();
}

void CleanableObject::RandomDirty() {
  engine::Random& random = engine::Random::Get();
  for (engine::Color& c : vertexColors) {
    const float v = std::clamp(random.Range(0.0f, maximumRange), 0.0f, 1.0f);
    c = engine::Color{v, v, v, 1};
  }
  PushColors();
  remainingDirt = CalculateRemainingDirt();
}

float CleanableObject::CalculateRemainingDirt() const {
  if (vertexColors.empty()) return 0;
  double dirt = 0;
  for (const engine::Color& c : vertexColors) dirt += 1.0 - c.r;
  return static_cast<float>(dirt / static_cast<double>(vertexColors.size()));
}

void CleanableObject::UpdateVertexColors(engine::Vec3 particlePosition) {
  if (isCleaned || !mesh) return;
  const size_t n = std::min(vertexColors.size(), mesh->vertices.size());
  for (size_t i = 0; i < n; ++i) {
    const float d = glm::length(engine::vertexcolors::WorldVertex(*mesh, transform(), i) - particlePosition);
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
  isCleaned = true;
  gameObject().SetActive(false);
}

void CleanableObject::PushColors() {
  if (mesh) mesh->colors = vertexColors;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(CleanableObject, [](auto& r) {
  r.Field("meshFilter", &CleanableObject::meshFilter);
  r.Field("minimumDirt", &CleanableObject::minimumDirt);
  r.Field("maximumRange", &CleanableObject::maximumRange);
  r.Method("RandomDirty", &CleanableObject::RandomDirty);
  r.Method("Clean", &CleanableObject::Clean);
});
