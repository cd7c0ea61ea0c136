/*
 * Finds where a short segment, one frame of a particle's flight, first meets the scene's
 * triangles. MeshParticleColliders works in two stages: Refresh takes a snapshot of mesh
 * transforms and world boxes, then Cast tests segments against that snapshot, box first and
 * triangles after. ParticleCollisionSystem owns the active colliders and ties the stages together:
 * asking it for them runs Refresh on the first request of a frame, so callers should fetch them
 * through it before casting. Hits are compared by their fraction along the segment, which means
 * the same in world and mesh space.
 */
#include "engine/fx/ParticleColliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#if SNEAK_FX_PHYSICS
#include "engine/fx/PhysicsParticleColliders.h"
#endif

namespace engine {

// Solves for the point where the segment meets the triangle's plane, as weights u and v along the
// two edges and t along delta. Since delta is not normalised, t is already the fraction of the
// segment. fraction is written only on a hit.
bool SegmentTriangle(Vec3 from, Vec3 delta, Vec3 a, Vec3 b, Vec3 c, float& fraction) {
  // Möller-Trumbore.
  const Vec3 e1 = b - a;
  const Vec3 e2 = c - a;
  const Vec3 p = glm::cross(delta, e2);
  const float det = glm::dot(e1, p);
  // A determinant near zero means the segment runs parallel to the plane or the triangle has no
  // area, and dividing by it would blow up. Taking the absolute value lets both faces count.
  if (std::abs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = from - a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(delta, q) * inv;
  if (v < 0 || u + v > 1) return false;
  const float t = glm::dot(e2, q) * inv;
  if (t < 0 || t > 1) return false;
  fraction = t;
  return true;
}

bool SegmentHitsBox(Vec3 from, Vec3 delta, Vec3 min, Vec3 max) {
  // The part of the segment still inside every slab tested so far; it starts as the whole segment,
  // so a segment that begins inside the box also counts.
  float t0 = 0, t1 = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // With no movement along this axis there is nothing to divide by: the start is either between
    // the two planes for the whole segment or never.
    if (std::abs(delta[axis]) < 1e-12f) {
      if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
      continue;
    }
    const float inv = 1.0f / delta[axis];
    float near = (min[axis] - from[axis]) * inv;
    float far = (max[axis] - from[axis]) * inv;
    // Moving in the negative direction meets the max plane first.
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    // The slabs are not all entered at the same time. If x is inside for 0.2 to 0.4 and y for 0.5
    // to 0.6, t0 is 0.5 and t1 is 0.4, a miss.
    if (t0 > t1) return false;
  }
  return true;
}

// Rebuilds the list from nothing, so moved and removed objects need no tracking. The entries keep
// plain pointers to filters and objects, which is why they must not be kept in use across frames
// without a new Refresh.
void MeshParticleColliders::Refresh() {
  entries_.clear();
  world_.VisitObjects(false, [&](SceneObject& o) {
    for (const MeshFilter* f : o.GetComponents<MeshFilter>()) {
      if (!f->mesh || f->mesh->triangleCount() == 0) continue;
      Entry e{f, &o, Mat4(1), o.transform().localToWorldMatrix(), Vec3(0), Vec3(0)};
      e.toLocal = glm::inverse(e.toWorld);
      Vec3 lo, hi;
      f->mesh->Bounds(lo, hi);
      e.min = Vec3(INFINITY);
      e.max = Vec3(-INFINITY);
      // Each bit of corner picks lo or hi on one axis: 5 is binary 101 and gives hi.x, lo.y, hi.z.
      // All eight are needed because a rotated box can have its world extremes at any of them.
      for (int corner = 0; corner < 8; ++corner) {
        Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        Vec3 world = Vec3(e.toWorld * Vec4(local, 1));
        e.min = glm::min(e.min, world);
        e.max = glm::max(e.max, world);
      }
      // A flat plane has a box of no thickness; give it a hair so a segment through it still counts.
      e.min -= Vec3(1e-4f);
      e.max += Vec3(1e-4f);
      entries_.push_back(e);
    }
    return false;
  });
}

bool MeshParticleColliders::Cast(Vec3 from, Vec3 to, uint32_t layerMask, const SceneObject* ignore, ParticleHit& hit) {
  const Vec3 delta = to - from;
  // Any value above 1 will do, as real fractions end at 1, so the first hit found always replaces
  // it.
  float best = 2;
  const Entry* bestEntry = nullptr;
  Vec3 bestNormal{0, 1, 0};
  for (const Entry& e : entries_) {
    if (!(layerMask & (1u << (e.object->layer() & 31)))) continue;
    if (!SegmentHitsBox(from, delta, e.min, e.max)) continue;
    if (ignore && e.object->transform().IsChildOf(ignore->transform())) continue;
    // In the mesh's own space the fraction along the segment is the same, so only the ends are moved.
    const Vec3 lf = Vec3(e.toLocal * Vec4(from, 1));
    // Subtracting two transformed points cancels the translation and leaves the segment's
    // direction and length in mesh space.
    const Vec3 ld = Vec3(e.toLocal * Vec4(to, 1)) - lf;
    const Mesh& m = *e.filter->mesh;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vec3& a = m.vertices[m.indices[i]];
      const Vec3& b = m.vertices[m.indices[i + 1]];
      const Vec3& c = m.vertices[m.indices[i + 2]];
      float t;
      // The strict comparison keeps the earlier triangle when two meet the segment at the same
      // fraction, such as on a shared edge.
      if (SegmentTriangle(lf, ld, a, b, c, t) && t < best) {
        best = t;
        bestEntry = &e;
        bestNormal = glm::cross(b - a, c - a);
      }
    }
    // Convert only when this entry has just taken the lead. Otherwise bestNormal belongs to an
    // earlier entry and is already in world space.
    if (bestEntry == &e) {
      // Normals go to world space by the inverse transpose, which keeps them right under uneven scale.
      Vec3 n = glm::transpose(glm::mat3(e.toLocal)) * bestNormal;
      bestNormal = glm::normalize(n);
    }
  }
  if (!bestEntry) return false;
  // Triangles are hit from both sides, so the winding may give a normal that points along the
  // path; it is turned to face the start.
  if (glm::dot(bestNormal, delta) > 0) bestNormal = -bestNormal;
  hit.fraction = best;
  hit.point = from + delta * best;
  hit.normal = bestNormal;
  hit.object = bestEntry->object;
  return true;
}

namespace {
std::unique_ptr<ParticleColliders> DefaultColliders(World& world) {
#if SNEAK_FX_PHYSICS
  return std::make_unique<PhysicsParticleColliders>(world);
#else
  return std::make_unique<MeshParticleColliders>(world);
#endif
}
}  // namespace

ParticleCollisionSystem::ParticleCollisionSystem(World& world) : world_(world), colliders_(DefaultColliders(world)) {}

void ParticleCollisionSystem::SetColliders(std::unique_ptr<ParticleColliders> colliders) {
  // Passing null puts the default colliders back, so colliders_ is not left empty.
  colliders_ = colliders ? std::move(colliders) : DefaultColliders(world_);
  // Forgets the frame number so that the new colliders are refreshed at their first use, even if
  // the old ones were already refreshed this frame.
  refreshedFrame_ = ~0ULL;
}

ParticleColliders& ParticleCollisionSystem::colliders() {
  const uint64_t frame = world_.time().frameCount();
  if (frame != refreshedFrame_) {
    refreshedFrame_ = frame;
    colliders_->Refresh();
  }
  return *colliders_;
}

}  // namespace engine
