/*
 * Copies, colours and searches mesh vertices for effects that paint them. Instantiate comes first
 * when the mesh is shared, and Ensure or Fill gives it one colour per vertex before colours are
 * written by the indices FindNear returns.
 */
#include "engine/fx/VertexColors.h"

#include "engine/core/Transform.h"

namespace engine::vertexcolors {

std::shared_ptr<Mesh> Instantiate(MeshFilter& filter) {
  // A filter without a mesh gets an empty one, so the result is never null.
  auto copy = filter.mesh ? std::make_shared<Mesh>(*filter.mesh) : std::make_shared<Mesh>();
  filter.mesh = copy;
  return copy;
}

void Ensure(Mesh& mesh, Color fill) {
  // Colours already there are kept: three colours on five vertices gain two of fill, and surplus
  // ones are cut off.
  if (mesh.colors.size() != mesh.vertices.size()) mesh.colors.resize(mesh.vertices.size(), fill);
}

void Fill(Mesh& mesh, Color color) { mesh.colors.assign(mesh.vertices.size(), color); }

Vec3 WorldVertex(const Mesh& mesh, const Transform& transform, size_t i) {
  return transform.TransformPoint(mesh.vertices[i]);
}

void FindNear(const Mesh& mesh, const Transform& transform, Vec3 worldPoint, float radius, std::vector<uint32_t>& out) {
  out.clear();
  const Mat4& m = transform.localToWorldMatrix();
  const float r2 = radius * radius;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 w = Vec3(m * Vec4(mesh.vertices[i], 1));
    const Vec3 d = w - worldPoint;
    // Comparing squares saves a root per vertex. The test is strict, so a vertex exactly at the
    // radius is left out.
    if (glm::dot(d, d) < r2) out.push_back(static_cast<uint32_t>(i));
  }
}

float MeanRed(const Mesh& mesh) {
  if (mesh.colors.empty()) return 0;
  // Summed in double so that small values are not lost to rounding on meshes with many vertices.
  double sum = 0;
  for (const Color& c : mesh.colors) sum += c.r;
  return static_cast<float>(sum / static_cast<double>(mesh.colors.size()));
}

}  // namespace engine::vertexcolors
