#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class MeshFilter;
class SceneObject;

// Where a particle's path first meets the world.
struct ParticleHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // faces back along the path
  float fraction = 1;    // 0 at `from`, 1 at `to`
  SceneObject* object = nullptr;
};

// What particles collide with. The particle system only asks for the first hit along a short segment (one
// frame of a particle's flight), so any world that answers segment casts will do: the meshes of the scene
// (MeshParticleColliders, always available) or a physics engine's ray cast.
class ParticleColliders {
 public:
  virtual ~ParticleColliders() = default;
  // The first hit between `from` and `to` on an object whose layer is in `layerMask`, skipping `ignore` and
  // everything under it (a spray never hits its own nozzle).
  virtual bool Cast(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore, ParticleHit& hit) = 0;
  // Called once per frame before the first cast, to pick up objects that moved, appeared or went away.
  virtual void Refresh() {}
};

// Collides with the triangles of every active MeshFilter in the World, each taken where its object stands this
// frame. A bounding-box test in world space rejects most segments before any triangle is looked at.
class MeshParticleColliders final : public ParticleColliders {
 public:
  explicit MeshParticleColliders(World& world) : world_(world) {}
  bool Cast(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore, ParticleHit& hit) override;
  void Refresh() override;
  size_t meshCount() const { return entries_.size(); }

 private:
  struct Entry {
    const MeshFilter* filter;
    SceneObject* object;
    Mat4 toLocal;
    Mat4 toWorld;
    Vec3 min, max;  // world-space bounds
  };
  World& world_;
  std::vector<Entry> entries_;
};

// Segment against one triangle, both sides; true with the fraction along the segment when they meet.
bool SegmentTriangle(Vec3 from, Vec3 delta, Vec3 a, Vec3 b, Vec3 c, float& fraction);
// Segment against an axis-aligned box.
bool SegmentHitsBox(Vec3 from, Vec3 delta, Vec3 min, Vec3 max);

// Holds the World's particle colliders and refreshes them at most once per frame.
class ParticleCollisionSystem final : public WorldSystem {
 public:
  explicit ParticleCollisionSystem(World& world);
  // Replaces what particles collide with (for instance with the physics world's ray casts).
  void SetColliders(std::unique_ptr<ParticleColliders> colliders);
  // The colliders, refreshed for the current frame.
  ParticleColliders& colliders();

 private:
  World& world_;
  std::unique_ptr<ParticleColliders> colliders_;
  uint64_t refreshedFrame_ = ~0ULL;
};

}  // namespace engine
