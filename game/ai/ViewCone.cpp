/*
 * Sweeps flat physics rays across the parent's view and turns the points they reach into a
 * coloured floor mesh. Awake gives the MeshFilter a mesh that this component also holds, so
 * Rebuild can later refill it in place. Each LateUpdate sets the colour, gathers the inputs into a
 * Cast and stops there if nothing has changed; otherwise it casts again, keeps the rim in world
 * space and writes the fan in local space.
 */
#include "game/ai/ViewCone.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/MotherHandler.h"

void ViewCone::Awake() {
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
  mesh_ = std::make_shared<engine::Mesh>();
  filter->mesh = mesh_;
  filter->isStatic = false;
  filter->color = calmColor;
}

// The flag on the FieldOfView decides which parent's handler is asked; a missing cone or handler
// counts as calm.
bool ViewCone::chasing() const {
  const FieldOfView* fov = fieldOfView.Get();
  if (!fov) return false;
  if (fov->isMother) return fov->motherHandler && fov->motherHandler->isFollowingPlayer;
  return fov->fatherHandler && fov->fatherHandler->isFollowingPlayer;
}

void ViewCone::LateUpdate() { Rebuild(); }

void ViewCone::Rebuild() {
  FieldOfView* fov = fieldOfView.Get();
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (!fov || !filter || !mesh_ || segments < 1) return;
  // Set before the early return below, because the chase state is not part of Cast: a parent who
  // starts chasing while standing still must change colour too.
  filter->color = chasing() ? chaseColor : calmColor;

  // The rays start at the eyes, as the parent's own line of sight does, and lie flat: what stops them at eye
  // height is what hides the child from the parent.
  const engine::Vec3 eyes = fov->transform().position();
  engine::Vec3 forward = fov->transform().forward();
  forward.y = 0;
  // Eyes pointing straight up or down leave no flat direction, and normalizing a zero vector would
  // give NaN, so +Z stands in.
  if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
  forward = glm::normalize(forward);
  const float floorY = transform().position().y + floorHeight;
  engine::PhysicsWorld& physics = world().GetSystem<engine::PhysicsWorld>();
  const Cast cast{eyes,
                  forward,
                  fov->radius,
                  fov->angle,
                  floorY,
                  segments,
                  fov->obstructionMask,
                  physics.queriesHitTriggers,
                  transform().localToWorldMatrix()};
  const engine::Vec3 reach(fov->radius);
  // No ray is longer than the radius, so this box around the eyes holds the whole sweep.
  const bool still = castMemo_.Unchanged(physics, eyes - reach, eyes + reach, cast.mask, cast.hitTriggers);
  if (still && cast_ && *cast_ == cast) return;
  cast_ = cast;
  const float half = glm::radians(fov->angle * 0.5f);

  rim_.resize(static_cast<size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    // With an angle of 90 and 32 segments, `a` runs from -45 to +45 degrees in steps of 2.8125,
    // and ray 16 points straight ahead.
    const float a = -half + 2 * half * static_cast<float>(i) / static_cast<float>(segments);
    // Turning by `a` about +Y: positive angles go to the parent's right.
    const engine::Vec3 d{forward.x * std::cos(a) + forward.z * std::sin(a), 0,
                         -forward.x * std::sin(a) + forward.z * std::cos(a)};
    float reach = fov->radius;
    engine::RaycastHit hit;
    if (physics.Raycast(engine::Ray{eyes, d}, fov->radius, hit, fov->obstructionMask)) reach = hit.distance;
    const engine::Vec3 p = eyes + d * reach;
    rim_[static_cast<size_t>(i)] = {p.x, floorY, p.z};
  }

  // A fan in this object's own space: the centre under the eyes, then the rim; brighter at the centre.
  const engine::Mat4 toLocal = glm::inverse(cast.toWorld);
  const auto local = [&](engine::Vec3 w) { return engine::Vec3(toLocal * engine::Vec4(w, 1)); };
  engine::Mesh& m = *mesh_;
  m.vertices.clear();
  m.normals.clear();
  m.colors.clear();
  m.indices.clear();
  m.vertices.push_back(local({eyes.x, floorY, eyes.z}));
  m.colors.push_back({1, 1, 1, 1});
  for (const engine::Vec3& p : rim_) {
    m.vertices.push_back(local(p));
    m.colors.push_back({1, 1, 1, 0.45f});
  }
  // The w of 0 leaves the translation out, since up is a direction and not a point.
  const engine::Vec3 up = glm::normalize(engine::Vec3(toLocal * engine::Vec4(0, 1, 0, 0)));
  m.normals.assign(m.vertices.size(), up);
  // Vertex 0 is the centre and rim point i is vertex i + 1, so 32 segments give the triangles {0,
  // 1, 2} to {0, 32, 33}.
  for (uint32_t i = 1; i <= static_cast<uint32_t>(segments); ++i) m.indices.insert(m.indices.end(), {0, i, i + 1});
  ++m.revision;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ViewCone, [](auto& r) {
  r.Field("fieldOfView", &ViewCone::fieldOfView);
  r.Field("segments", &ViewCone::segments);
  r.Field("floorHeight", &ViewCone::floorHeight);
  r.Field("calmColor", &ViewCone::calmColor);
  r.Field("chaseColor", &ViewCone::chaseColor);
});
