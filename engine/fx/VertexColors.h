#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

class Transform;

// Helpers for effects that paint a mesh's vertices (the car's dirt washing off where the water lands).
namespace vertexcolors {

// Gives the filter a mesh of its own (a copy of the shared one), so painting it leaves every other object
// that shares the original untouched. Returns the copy; calling it again copies again.
std::shared_ptr<Mesh> Instantiate(MeshFilter& filter);
// Makes sure the mesh has one colour per vertex, filling new ones with `fill`.
void Ensure(Mesh& mesh, Color fill = Color::White());
void Fill(Mesh& mesh, Color color);
// Vertex `i` in world space, placed by `transform`.
Vec3 WorldVertex(const Mesh& mesh, const Transform& transform, size_t i);
// Indices of the vertices within `radius` of a world-space point (in world units, scale included).
void FindNear(const Mesh& mesh, const Transform& transform, Vec3 worldPoint, float radius, std::vector<uint32_t>& out);
// Mean of the red channel over all vertices (0 when there are none).
float MeanRed(const Mesh& mesh);

}  // namespace vertexcolors
}  // namespace engine
