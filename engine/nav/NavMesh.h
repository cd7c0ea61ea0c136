#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;
struct dtMeshTile;

namespace engine {

struct Mesh;

// How the walkable area is carved out of the level geometry. The defaults suit the house: a grown-up is about
// 2 m tall and 0.6 m wide, steps up to 0.4 m are climbed, ramps up to 45 degrees are walked.
struct NavMeshBakeSettings {
  float agentRadius = 0.3f;    // walls are kept this far away from the centre of every agent
  float agentHeight = 2.0f;    // the clearance needed under tables and door frames
  float agentMaxClimb = 0.4f;  // the highest step an agent walks up
  float agentMaxSlope = 45;    // degrees
  float cellSize = 0.1f;       // horizontal voxel size; a third of the radius keeps door gaps honest
  float cellHeight = 0.1f;     // vertical voxel size
  float minRegionArea = 1.0f;  // square metres; smaller islands (the tops of cupboards) are dropped
  float mergeRegionArea = 4.0f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;  // in cells
  float detailSampleDistance = 6.0f;    // in cells
  float detailSampleMaxError = 1.0f;    // in cells

  // The bytes that identify these settings in the cache key.
  void HashInto(uint64_t& hash) const;
};

// Level triangles in world space, gathered from the static meshes of a scene.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from the walkable side

  void Add(const Mesh& mesh, const Mat4& localToWorld);
  bool empty() const { return indices.empty(); }
  size_t triangleCount() const { return indices.size() / 3; }
  void HashInto(uint64_t& hash) const;
};

// 64-bit FNV-1a, the cache key of a bake.
void HashBytes(uint64_t& hash, const void* data, size_t size);
inline constexpr uint64_t kHashSeed = 1469598103934665603ULL;

// A baked walkable area with its query object. One tile covers the whole level, which is plenty for a house.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Rasterises the geometry and builds the polygons. Null when nothing walkable came out (an empty scene).
  static std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const NavMeshBakeSettings& settings);
  // Rebuilds a navmesh from the bytes of data() (the disk cache). Null when the bytes are not a navmesh.
  static std::unique_ptr<NavMesh> FromData(std::span<const uint8_t> data);

  // The serialised tile, for the cache.
  const std::vector<uint8_t>& data() const { return data_; }
  int polygonCount() const;

  // The nearest point on the walkable area within `maxDistance` (horizontally and vertically) of `position`.
  std::optional<Vec3> SamplePosition(Vec3 position, float maxDistance) const;
  // The corner points of the shortest path from `from` to `to`, both ends included. When `to` cannot be
  // reached the path ends at the reachable point nearest to it, and `complete` (if given) reads false.
  // Empty when `from` is off the walkable area.
  std::vector<Vec3> CalculatePath(Vec3 from, Vec3 to, bool* complete = nullptr) const;

  // Whether `point` lies over the polygon (seen from above); if so, `height` is the surface's height there (left
  // alone when the polygon cannot tell).
  bool HeightOver(uint64_t polygon, Vec3 point, float& height) const;

  // A polygon's outline as seen from above, kept by an agent while it stands on the polygon so that a step over
  // it looks nothing up in the tile.
  struct Outline {
    uint64_t polygon = 0;
    bool ground = false;  // a walkable ground polygon of this navmesh (else nothing lies over it)
    int count = 0;
    float levelHeight = 0;  // NaN unless the polygon and its detail are perfectly level
    // A point found inside, and how far from it every point is inside too: an agent walking within a polygon asks
    // about points near the last one, and the ones well inside are answered without the crossing test.
    mutable float anchorX = 0, anchorZ = 0;
    mutable float safeRadius = -1;  // none yet
    float verts[6 * 3] = {};        // (after what a step well inside reads)
  };
  void GetOutline(uint64_t polygon, Outline& out) const;
  // HeightOver for the polygon of `outline`. A step well inside a level polygon, an agent's usual step, is answered
  // here without a call.
  bool HeightOver(const Outline& outline, Vec3 point, float& height) const {
    const float dx = point.x - outline.anchorX, dz = point.z - outline.anchorZ;
    if (outline.ground && outline.safeRadius > 0 && dx * dx + dz * dz < outline.safeRadius * outline.safeRadius &&
        !std::isnan(outline.levelHeight)) {
      height = outline.levelHeight;
      return true;
    }
    return HeightOverOutline(outline, point, height);
  }

  // The polygon nearest to `point` within `extents` (half sizes) and the nearest point on it; 0 when there is
  // none. The last answers are remembered: guards chasing one target all ask about the same point in a frame.
  uint64_t NearestPolygon(Vec3 point, Vec3 extents, Vec3& nearest) const;

  // Detour's moveAlongSurface from `start` (on polygon `startRef`) towards `end`: where the walk over the surface
  // ends and the polygons it crossed (at most `maxVisited`, at most 16); false when it cannot start. The last
  // answers are remembered: guards chasing one target move their corridors' ends from the same spot to the same
  // spot in a frame.
  bool MoveAlongSurface(uint32_t startRef, Vec3 start, Vec3 end, Vec3& result, uint32_t* visited, int& visitedCount,
                        int maxVisited) const;

  // The corridor's moveTargetPosition (its end walked over the surface to `to`, the polygons crossed joined on),
  // with the walk asked of MoveAlongSurface above. False, leaving the corridor alone, when the walk cannot start.
  bool MoveCorridorTarget(dtPathCorridor& corridor, Vec3 to) const;
  // MoveCorridorTarget to a point that lies over the corridor's last polygon (HeightOver says so): Detour's walk
  // over the surface stops at once, at `to`, and crosses no other polygon, so the end is simply put there.
  void PlaceCorridorTarget(dtPathCorridor& corridor, Vec3 to) const;

  // The corners of the corridor `path` (polygon refs, `count` of them) from `start` to `end`, at most
  // `maxCorners`, as Detour's path corridor finds them: the string-pulled path with the corners closer than 1 cm
  // to `start` dropped, flags DT_STRAIGHTPATH_*. The portals between neighbouring polygons come from a table made
  // once per navmesh instead of being looked up in the tile at every step of the funnel.
  int FindCorners(Vec3 start, Vec3 end, const uint32_t* path, int count, float* verts, unsigned char* flags,
                  uint32_t* polys, int maxCorners) const;

  // Detour's findPath (the A* search over the polygons, the same costs, heuristic, open list and ties, so the very
  // same polygons) from `startPos` on `startRef` to `endPos` on `endRef`, written to `path` (at most `maxPath`; a
  // longer path keeps its start). The number of polygons written; a path that ends short of `endRef` is the best
  // the search found towards it. The search keeps its nodes in arrays by polygon and takes its steps from the
  // portal table, where Detour hashes its nodes and looks every link up in the tile.
  int FindPath(uint32_t startRef, uint32_t endRef, Vec3 startPos, Vec3 endPos, uint32_t* path, int maxPath) const;

  dtNavMesh* detourMesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  NavMesh() = default;
  bool Init(std::vector<uint8_t> data);
  void FindLevelPolygons();

  std::vector<uint8_t> data_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  // For each polygon of the tile, its height when it and its detail are perfectly level, else NaN: most of a
  // house is flat floor, and a step over it needs no search of the detail triangles.
  std::vector<float> levelHeights_;
  // The portals out of each polygon of the tile, in the order of its links: the neighbour, the portal's left and
  // right ends and the neighbour's polygon type.
  struct Portal {
    uint32_t to;
    unsigned char toType;
    float left[3], right[3];
    float mid[3];      // the middle of the first portal of the polygon to the same neighbour (where a search steps)
    uint32_t toIndex;  // the neighbour's index in the tile
  };
  bool HeightOverOutline(const Outline& outline, Vec3 point, float& height) const;
  void BuildPortals();
  const Portal* FindPortal(uint32_t from, uint32_t to) const;
  bool ClosestOnBoundary(uint32_t ref, const float* pos, float* closest) const;
  int StraightPath(const float* startPos, const float* endPos, const uint32_t* path, int pathSize, float* straightPath,
                   unsigned char* straightPathFlags, uint32_t* straightPathRefs, int maxStraightPath) const;
  // Per polygon of the tile: whether the navmesh's filter lets agents onto it, and what walking over it costs.
  std::vector<uint8_t> passes_;
  uint32_t polyBase_ = 0;  // the reference of the tile's polygon 0
  uint32_t polyMask_ = 0;  // the bits of a reference that number the polygon in its tile
  const dtMeshTile* tile_ = nullptr;
  // The index in the tile of a polygon of the table's one tile; -1 for any other reference (0 among them).
  int TileIndex(uint32_t ref) const {
    const uint32_t index = ref & polyMask_;
    return (ref & ~polyMask_) == polyBase_ && index + 1 < firstPortal_.size() ? static_cast<int>(index) : -1;
  }
  std::vector<float> areaCosts_;
  // The search's scratch: one node per polygon (a node whose visit is not the current one is untouched) and the
  // open list, a binary heap of polygon indices ordered as Detour's.
  struct SearchNode {
    float pos[3];
    float cost;
    float total;
    int parent;  // polygon index, -1 for the start
    int heap;    // position in the open list while open
    uint32_t visit;
    uint8_t flags;
  };
  mutable std::vector<SearchNode> nodes_;
  struct OpenEntry {
    float total = 0;  // the node's, kept beside its index so that the sifts compare without looking the node up
    int index = 0;
  };
  mutable std::vector<OpenEntry> open_;
  mutable uint32_t visit_ = 0;
  void OpenUp(int at, int index) const;
  void OpenDown(int at, int index, int size) const;
  std::vector<Portal> portals_;
  std::vector<uint32_t> firstPortal_;  // per polygon index, into portals_; one more at the end
  bool portalsComplete_ = false;       // every link is a plain one between ground polygons of the one tile
  struct NearestAnswer {
    Vec3 point{0}, extents{-1};
    uint64_t polygon = 0;
    Vec3 nearest{0};
  };
  mutable NearestAnswer nearestAnswers_[4];
  mutable unsigned nextNearestAnswer_ = 0;
  struct MoveAnswer {
    uint32_t startRef = 0;  // 0: empty
    int maxVisited = 0;
    Vec3 start{0}, end{0};
    bool ok = false;
    Vec3 result{0};
    int visitedCount = 0;
    uint32_t visited[16] = {};
  };
  mutable MoveAnswer moveAnswers_[8];
  mutable unsigned nextMoveAnswer_ = 0;
};

}  // namespace engine
