#pragma once

// The scene supplies: a MeshFilter with the car's dirt mesh (enough vertices for the spray to paint, e.g. a
// subdivided box, or a plain box with `subdivisions` set) on this object or in `meshFilter`, `minimumDirt` (the mean
// dirt at which it counts as clean) and `maximumRange` (the cleanest a vertex starts). Its colliders must be on a layer
// the spray collides with.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"

// A dirty surface washed by the spray. Each vertex colour is a grey whose red channel is the vertex's
// cleanliness (1 clean, 0 filthy); a hit cleans the vertices near it, and once the mean dirt is down to
// `minimumDirt` the surface is cleaned whole and its object deactivated.
class CleanableObject : public engine::Component {
  SNEAK_COMPONENT(CleanableObject)
 public:
  // Within this distance of a hit a vertex is cleaned to at least kCleanReach / distance.
  static constexpr float kHitRadius = 0.5f;
  static constexpr float kCleanReach = 0.2f;

  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<engine::Color> vertexColors;
  std::shared_ptr<engine::Mesh> mesh;
  int vertexLength = 0;
  float remainingDirt = 0;
  float minimumDirt = 0.1f;
  bool isCleaned = false;
  float maximumRange = 1;
  // Scene files can only give primitive meshes, and their corners are too few to wash: above 0 the surface
  // takes a unit plane (when the mesh is flat, as the primitive plane) or a unit box split into this many quads
  // along every edge of every face; the object's scale gives it its size.
  int subdivisions = 0;

  // Takes its own copy of the mesh and dirties it at random.
  void Start() override;

  void RandomDirty();
  // One spray hit at a world-space point.
  void UpdateVertexColors(engine::Vec3 particlePosition);
  void Clean();
  float CalculateRemainingDirt() const;

 private:
  void PushColors();
};
