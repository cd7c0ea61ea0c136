/*
 * Builds triangle meshes in code and derives their normals and bounds. Flat-sided shapes are put
 * together from AddGrid faces, which bring their own normals; round ones come from Lathe, which
 * turns a profile about the Y axis and then calls RecalculateNormals. Both wind their triangles so
 * that the cross product of the edges points outward, and the computed normals depend on that.
 */
#include "engine/core/Mesh.h"

#include <cmath>
#include <numbers>

namespace engine {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // Left unnormalized: its length is twice the triangle's area, so larger triangles weigh more
    // in the normal of a shared vertex.
    const Vec3 n = glm::cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // A vertex with no triangle, or only zero-area ones, has no direction to normalize and gets up
    // instead.
    n = len > 1e-12f ? n / len : math::kUp;
  }
}

void Mesh::Bounds(Vec3& min, Vec3& max) const {
  if (vertices.empty()) {
    min = max = Vec3(0);
    return;
  }
  min = max = vertices[0];
  for (const Vec3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

namespace {

// Adds one face of `divisions` x `divisions` quads spanning origin + u*s + v*t for s, t in [0, 1].
// In this left-handed frame a face seen from outside winds clockwise in (u, v) when n = cross(u, v) faces
// out; we emit triangles so that cross(b - a, c - a) points along the outward normal.
void AddGrid(Mesh& m, Vec3 origin, Vec3 u, Vec3 v, int divisions) {
  // Indices count from here, so several grids can share one mesh.
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  const int n = divisions < 1 ? 1 : divisions;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      m.vertices.push_back(origin + u * (float(i) / n) + v * (float(j) / n));
    }
  }
  const Vec3 outward = glm::normalize(glm::cross(u, v));
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Each row holds n + 1 vertices. With n = 2 and base 0, the quad at i = 1, j = 1 has a = 4,
      // b = 5, c = 7 and d = 8.
      const uint32_t a = base + uint32_t(j * (n + 1) + i);
      const uint32_t b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  }
  // Runs (n + 1) * (n + 1) times, one normal for each vertex added above: 9 for n = 2.
  for (int k = 0; k <= n * n + 2 * n; ++k) m.normals.push_back(outward);
}

// The faces share no vertices, so each keeps its flat normal and the edges stay sharp.
std::shared_ptr<Mesh> Box(Vec3 size, int divisions) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  const Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
  AddGrid(*m, {-h.x, -h.y, h.z}, x, y, divisions);   // +Z (cross(x, y) = +z)
  AddGrid(*m, {h.x, -h.y, -h.z}, -x, y, divisions);  // -Z
  AddGrid(*m, {h.x, -h.y, h.z}, -z, y, divisions);   // +X (cross(-z, y) = +x)
  AddGrid(*m, {-h.x, -h.y, -h.z}, z, y, divisions);  // -X
  AddGrid(*m, {-h.x, h.y, -h.z}, z, x, divisions);   // +Y (cross(z, x) = +y)
  AddGrid(*m, {-h.x, -h.y, -h.z}, x, z, divisions);  // -Y
  return m;
}

std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments) {
  // Revolves (radius, height) points about the Y axis.
  auto m = std::make_shared<Mesh>();
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    // One vertex more than there are segments: the last repeats the first one's position to close
    // the ring, so the index code needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
      m->vertices.push_back({profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a)});
    }
  }
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + 1;
      const uint32_t c = a + uint32_t(segments + 1), d = c + 1;
      // Faces outward only if the profile runs from bottom to top; a reversed profile would turn
      // the surface inside out.
      m->indices.insert(m->indices.end(), {a, d, c, a, b, d});  // outward-facing, like the box
    }
  }
  m->RecalculateNormals();
  return m;
}

// Angles are measured from the horizontal: -90 is the bottom pole, 0 the equator and 90 the top.
// Both ends are included, giving steps + 1 points.
std::vector<Vec2> SphereProfile(float radius, float centreY, float fromDeg, float toDeg, int steps) {
  std::vector<Vec2> p;
  for (int i = 0; i <= steps; ++i) {
    const float t = glm::radians(fromDeg + (toDeg - fromDeg) * float(i) / float(steps));
    p.push_back({radius * std::cos(t), centreY + radius * std::sin(t)});
  }
  return p;
}

}  // namespace

namespace meshes {

std::shared_ptr<Mesh> Primitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box({1, 1, 1}, 1);
    case PrimitiveType::Sphere: return Lathe(SphereProfile(0.5f, 0, -90, 90, 12), 24);
    // The lower half ends at height -0.5 and the upper starts at 0.5, so the strip joining them is
    // the straight wall. The whole is 2 high.
    case PrimitiveType::Capsule: {
      auto profile = SphereProfile(0.5f, -0.5f, -90, 0, 6);
      auto top = SphereProfile(0.5f, 0.5f, 0, 90, 6);
      profile.insert(profile.end(), top.begin(), top.end());
      return Lathe(profile, 24);
    }
    // The rim points appear twice so that caps and wall have separate vertices and the rim stays
    // sharp. The zero-area strip between the twins adds nothing to the normals.
    case PrimitiveType::Cylinder: return Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 24);
    case PrimitiveType::Plane: return SubdividedPlane({10, 10}, 1);
  }
  return Box({1, 1, 1}, 1);
}

std::shared_ptr<Mesh> SubdividedBox(Vec3 size, int divisions) { return Box(size, divisions); }

std::shared_ptr<Mesh> SubdividedPlane(Vec2 size, int divisions) {
  auto m = std::make_shared<Mesh>();
  // Z comes before X because cross(z, x) is +Y, which makes the plane face up.
  AddGrid(*m, {-size.x * 0.5f, 0, -size.y * 0.5f}, {0, 0, size.y}, {size.x, 0, 0}, divisions);
  return m;
}

}  // namespace meshes
}  // namespace engine
