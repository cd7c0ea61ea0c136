/*
 * Checks generated meshes by their geometry alone. Solid shapes must have triangles whose normals
 * point away from the origin and one normal per vertex, and a subdivided plane must face up and
 * keep its width. Both tests read the index list three entries at a time and take a triangle's
 * normal from the cross product of two edges, so the vertex order decides the sign.
 */
#include <gtest/gtest.h>

#include "engine/core/Mesh.h"

namespace {
using namespace engine;

// Every primitive is convex around the origin, so each triangle's winding normal must point away from it.
TEST(Mesh, PrimitivesAreWoundOutward) {
  const std::pair<const char*, std::shared_ptr<Mesh>> cases[] = {
      {"box", meshes::Primitive(PrimitiveType::Box)},          {"sphere", meshes::Primitive(PrimitiveType::Sphere)},
      {"capsule", meshes::Primitive(PrimitiveType::Capsule)},  {"cylinder", meshes::Primitive(PrimitiveType::Cylinder)},
      {"subdivided box", meshes::SubdividedBox({2, 1, 3}, 4)},
  };
  for (const auto& [name, mesh] : cases) {
    // With no triangles the loop below would check nothing, so an empty mesh has to fail here.
    ASSERT_GT(mesh->triangleCount(), 0u) << name;
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
      const Vec3 a = mesh->vertices[mesh->indices[3 * t]], b = mesh->vertices[mesh->indices[3 * t + 1]],
                 c = mesh->vertices[mesh->indices[3 * t + 2]];
      const Vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-6f) continue;  // the poles' slivers
      ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f), 0) << name << " triangle " << t;
    }
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size()) << name;
  }
}

TEST(Mesh, PlaneFacesUp) {
  auto plane = meshes::SubdividedPlane({4, 4}, 3);
  for (size_t t = 0; t < plane->triangleCount(); ++t) {
    const Vec3 a = plane->vertices[plane->indices[3 * t]], b = plane->vertices[plane->indices[3 * t + 1]],
               c = plane->vertices[plane->indices[3 * t + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);
  }
  Vec3 lo, hi;
  plane->Bounds(lo, hi);
  // Splitting the plane must not change its size: a width of 4 still spans 4 units.
  EXPECT_FLOAT_EQ(hi.x - lo.x, 4);
}

}  // namespace
