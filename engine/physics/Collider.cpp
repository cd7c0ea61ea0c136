/*
 * Turns collider descriptions into world-space geometry and ties colliders to the physics world
 * while they are enabled. The detail functions apply scale and find the volume's origin and
 * rotation. AppendWorldTriangles builds on them for round shapes, but sends box corners and mesh
 * vertices through the full transform instead. GetWorldBounds measures those same triangles, so
 * the bounds of a sphere or capsule are those of its polyhedron.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

ScaledShape Scale(const ColliderShape& shape, Vec3 lossyScale) {
  const Vec3 s = glm::abs(lossyScale);
  ScaledShape out;
  out.kind = shape.kind;
  // Keeps the sign of the scale, while the sizes below use its absolute value.
  out.scale = lossyScale;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: out.halfExtents = glm::abs(shape.size) * s * 0.5f; break;
    // A sphere stays a sphere under uneven scale by taking the largest factor.
    case ColliderShape::Kind::Sphere: out.radius = std::abs(shape.radius) * std::max({s.x, s.y, s.z}); break;
    case ColliderShape::Kind::Capsule: {
      const int axis = shape.direction;
      const float along = s[axis];
      // The modulo picks the two axes other than the capsule's own: for axis 1 they are 2 and 0.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      out.axis = axis;
      out.radius = std::abs(shape.radius) * across;
      // The height never drops below two radii, so halfSegment cannot go negative. Radius 0.5 and
      // height 2 at scale 1 give 0.5; at scale (3, 1, 1) the radius is 1.5, the height becomes 3
      // and halfSegment 0, a plain sphere.
      const float height = std::max(std::abs(shape.height) * along, 2 * out.radius);
      out.halfSegment = height * 0.5f - out.radius;
      break;
    }
    case ColliderShape::Kind::Mesh: break;
  }
  return out;
}

Vec3 ScaledCenter(const Collider& c) {
  // Mesh vertices are placed without the centre offset, so the origin must leave it out as well.
  if (c.shape().kind == ColliderShape::Kind::Mesh) return Vec3(0);
  return c.center * c.transform().lossyScale();
}

// The offset is scaled along the object's own axes first and rotated afterwards.
Vec3 WorldOrigin(const Collider& c) { return c.transform().position() + c.transform().rotation() * ScaledCenter(c); }
Quat WorldRotation(const Collider& c) { return c.transform().rotation(); }

}  // namespace detail

void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  // Uses the lookup that may return null, so disabling does nothing when no physics system is
  // found.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

bool Collider::IsMover() const { return attachedRigidbody() != nullptr; }

Vec3 Collider::worldCenter() const { return detail::WorldOrigin(*this); }

namespace {

// A capsule (or, with halfSegment 0, a sphere) around the local origin along `axis`.
void AppendRoundShape(float radius, float halfSegment, int axis, const Vec3& origin, const Quat& rotation,
                      std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) {
  constexpr int kRings = 8;  // from pole to pole, even so the equator splits into the two caps
  constexpr int kSegments = 12;
  // Indices are offset by the vertices already in the list, so several shapes can share one pair
  // of lists.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  auto toWorld = [&](Vec3 p) {  // p is built along Y; turn it onto the capsule's axis
    Vec3 q = p;
    // Sends the pole at +Y to +X; the next case sends it to +Z.
    if (axis == 0) q = Vec3(p.y, -p.x, p.z);
    if (axis == 2) q = Vec3(p.x, p.z, p.y);
    return origin + rotation * q;
  };
  // Rings 0..kRings/2 are the upper cap, the rest the lower one; the equator ring appears twice so the
  // cylinder between the caps is drawn by the quad strip that joins them.
  std::vector<std::pair<float, float>> rings;  // (y, ring radius)
  for (int i = 0; i <= kRings / 2; ++i) {
    const float phi = glm::pi<float>() * 0.5f * (1.0f - 2.0f * i / kRings);  // pi/2 down to 0
    rings.push_back({radius * std::sin(phi) + halfSegment, radius * std::cos(phi)});
  }
  for (int i = kRings / 2; i <= kRings; ++i) {
    const float phi = glm::pi<float>() * 0.5f * (1.0f - 2.0f * i / kRings);  // 0 down to -pi/2
    rings.push_back({radius * std::sin(phi) - halfSegment, radius * std::cos(phi)});
  }
  for (const auto& [y, r] : rings) {
    for (int s = 0; s < kSegments; ++s) {
      const float theta = glm::two_pi<float>() * s / kSegments;
      vertices.push_back(toWorld(Vec3(r * std::cos(theta), y, r * std::sin(theta))));
    }
  }
  // Ten rings of 12 points make 120 vertices, and the nine strips between them 216 triangles. With
  // halfSegment 0 the two equator rings coincide and their strip has no area.
  const uint32_t ringCount = static_cast<uint32_t>(rings.size());
  for (uint32_t ring = 0; ring + 1 < ringCount; ++ring) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      const uint32_t a = base + ring * kSegments + s;
      // Wraps the last segment, 11, back to point 0 to close the ring.
      const uint32_t b = base + ring * kSegments + (s + 1) % kSegments;
      const uint32_t c = a + kSegments;
      const uint32_t d = b + kSegments;
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  }
}

}  // namespace

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) const {
  const ColliderShape s = shape();
  const Transform& t = transform();
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 h = glm::abs(s.size) * 0.5f;
      for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: 5 is binary 101, giving +x, -y, +z. The face
        // table relies on this numbering.
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(t.TransformPoint(center + corner));
      }
      static constexpr uint32_t kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
      for (uint32_t i : kFaces) indices.push_back(base + i);
      break;
    }
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Capsule: {
      const detail::ScaledShape scaled = detail::Scale(s, t.lossyScale());
      // Scale sets a half segment only for capsules, so a sphere passes zero explicitly.
      const float halfSegment = s.kind == ColliderShape::Kind::Capsule ? scaled.halfSegment : 0.0f;
      AppendRoundShape(scaled.radius, halfSegment, scaled.axis, worldCenter(), t.rotation(), vertices, indices);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.mesh) break;
      for (const Vec3& v : s.mesh->vertices) vertices.push_back(t.TransformPoint(v));
      const auto& src = s.mesh->indices;
      const size_t count = s.mesh->vertices.size();
      // One or two leftover indices at the end form no triangle and are ignored.
      for (size_t i = 0; i + 2 < src.size(); i += 3) {
        // Only the triangle is dropped; its vertices stay in the list, so the other indices remain
        // valid.
        if (src[i] >= count || src[i + 1] >= count || src[i + 2] >= count) continue;  // a broken triangle
        indices.insert(indices.end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
      }
      break;
    }
  }
}

void Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  AppendWorldTriangles(vertices, indices);
  // A mesh collider without a mesh gives no vertices; its bounds shrink to a single point.
  if (vertices.empty()) {
    min = max = worldCenter();
    return;
  }
  // Starts inverted, so the first vertex replaces both limits.
  min = Vec3(std::numeric_limits<float>::max());
  max = -min;
  for (const Vec3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

SceneObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine
