#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Triangle geometry in an object's local space, with optional per-vertex colours. Shared by the renderer,
// mesh colliders, the navmesh bake and effects that paint vertices (the car's dirt).
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;      // one per vertex, or empty
  std::vector<Color> colors;      // one per vertex, or empty (then the renderer uses the filter's colour)
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
  // Bumped by whoever moves the vertices of a mesh that is already drawn (a view cone cut by walls each
  // frame), so the renderer uploads it again.
  uint64_t revision = 0;

  size_t triangleCount() const { return indices.size() / 3; }
  void RecalculateNormals();
  // Axis-aligned bounds in local space.
  void Bounds(Vec3& min, Vec3& max) const;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

namespace meshes {
// Unit primitives centred on the origin: a 1x1x1 box, a sphere of diameter 1, a capsule 2 high and 1 wide
// (as the character capsule), a cylinder 2 high and 1 wide, a 10x10 plane facing up.
std::shared_ptr<Mesh> Primitive(PrimitiveType type);
// A box of the given size whose every face is split into `divisions` x `divisions` quads, so vertex colours
// can vary across it.
std::shared_ptr<Mesh> SubdividedBox(Vec3 size, int divisions);
// A plane of the given size facing up, split into `divisions` x `divisions` quads.
std::shared_ptr<Mesh> SubdividedPlane(Vec2 size, int divisions);
}  // namespace meshes

// Gives its object a mesh to draw, collide with and bake into the navmesh.
class MeshFilter : public Component {
  SNEAK_COMPONENT(MeshFilter)

  std::shared_ptr<Mesh> mesh;
  Color color = Color::White();
  bool visible = true;
  // Static geometry can be walked on and is baked into the navmesh when the scene loads.
  bool isStatic = false;
};

}  // namespace engine
