#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// Owns the intermediate Recast structures of one bake, freeing them however the bake ends.
struct RecastScratch {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig MakeConfig(const NavMeshBakeSettings& s, const NavGeometry& g) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Runs Recast from triangles to the detail mesh. False when a stage fails or nothing is walkable.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, const NavGeometry& g, RecastScratch& r) {
  const float* verts = &g.vertices[0].x;
  const int nv = static_cast<int>(g.vertices.size());
  const int* tris = reinterpret_cast<const int*>(g.indices.data());
  const int nt = static_cast<int>(g.triangleCount());
  if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *r.solid, cfg.walkableClimb)) return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact)) return false;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return false;
  if (!rcBuildDistanceField(&ctx, *r.compact)) return false;
  if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) return false;
  if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys)) return false;
  if (r.polys->npolys == 0) return false;
  return rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail);
}

std::vector<uint8_t> CreateTile(const rcConfig& cfg, const NavMeshBakeSettings& s, RecastScratch& r) {
  rcPolyMesh& pm = *r.polys;
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = r.detail->meshes;
  p.detailVerts = r.detail->verts;
  p.detailVertsCount = r.detail->nverts;
  p.detailTris = r.detail->tris;
  p.detailTriCount = r.detail->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* out = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &out, &size)) return {};
  std::vector<uint8_t> data(out, out + size);
  dtFree(out);
  return data;
}

bool SettingsAreSane(const NavMeshBakeSettings& s) {
  return s.cellSize > 0.001f && s.cellHeight > 0.001f && s.agentHeight > 0 && s.agentRadius >= 0 &&
         s.agentMaxClimb >= 0;
}

}  // namespace

void HashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ULL;
  }
}

void NavMeshBakeSettings::HashInto(uint64_t& hash) const {
  const float fields[] = {
      agentRadius,          agentHeight,         agentMaxClimb,   agentMaxSlope, cellSize,
      cellHeight,           minRegionArea,       mergeRegionArea, maxEdgeLength, maxSimplificationError,
      detailSampleDistance, detailSampleMaxError};
  HashBytes(hash, fields, sizeof(fields));
}

void NavGeometry::Add(const Mesh& mesh, const Mat4& localToWorld) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (const Vec3& v : mesh.vertices) vertices.push_back(Vec3(localToWorld * Vec4(v, 1)));
  // A mirroring transform turns the triangles inside out; swap two corners to keep the floor facing up.
  const bool mirrored = glm::determinant(Mat4(localToWorld)) < 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
    if (mirrored) std::swap(b, c);
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

void NavGeometry::HashInto(uint64_t& hash) const {
  const uint64_t counts[] = {vertices.size(), indices.size()};
  HashBytes(hash, counts, sizeof(counts));
  if (!vertices.empty()) HashBytes(hash, vertices.data(), vertices.size() * sizeof(Vec3));
  if (!indices.empty()) HashBytes(hash, indices.data(), indices.size() * sizeof(uint32_t));
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry, const NavMeshBakeSettings& settings) {
  if (geometry.empty() || !SettingsAreSane(settings)) return nullptr;
  rcContext ctx(false);
  const rcConfig cfg = MakeConfig(settings, geometry);
  RecastScratch scratch;
  if (!BuildPolygons(ctx, cfg, geometry, scratch)) {
    Log::Warn("NavMesh: nothing walkable in {} triangles", geometry.triangleCount());
    return nullptr;
  }
  std::vector<uint8_t> data = CreateTile(cfg, settings, scratch);
  if (data.empty()) return nullptr;
  std::unique_ptr<NavMesh> nav(new NavMesh());
  if (!nav->Init(std::move(data))) return nullptr;
  return nav;
}

std::unique_ptr<NavMesh> NavMesh::FromData(std::span<const uint8_t> data) {
  if (data.size() < sizeof(dtMeshHeader)) return nullptr;
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return nullptr;
  std::unique_ptr<NavMesh> nav(new NavMesh());
  if (!nav->Init(std::vector<uint8_t>(data.begin(), data.end()))) return nullptr;
  return nav;
}

bool NavMesh::Init(std::vector<uint8_t> data) {
  data_ = std::move(data);
  // Detour keeps and frees its own copy of the tile.
  auto* tile = static_cast<unsigned char*>(dtAlloc(data_.size(), DT_ALLOC_PERM));
  if (!tile) return false;
  std::memcpy(tile, data_.data(), data_.size());
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(tile, static_cast<int>(data_.size()), DT_TILE_FREE_DATA))) {
    dtFree(tile);  // Detour takes the tile only when it adds it
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) return false;
  filter_ = std::make_unique<dtQueryFilter>();
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
  FindLevelPolygons();
  BuildPortals();
  return true;
}

namespace {

// Detour's crossing test (dtPointInPolygon), the same sums in the same order, here where the compiler can keep it
// in line: an agent asks it at every step.
// The corners are read through `corner(i)`: the outline's own copy, or the tile's vertices by the polygon's indices.
template <typename Corner>
bool CrossingTest(Vec3 pt, int nverts, Corner corner) {
  bool c = false;
  for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
    const float* vi = corner(i);
    const float* vj = corner(j);
    if (((vi[2] > pt.z) != (vj[2] > pt.z)) && (pt.x < (vj[0] - vi[0]) * (pt.z - vi[2]) / (vj[2] - vi[2]) + vi[0])) {
      c = !c;
    }
  }
  return c;
}

bool PointInOutline(Vec3 pt, const float* verts, int nverts) {
  return CrossingTest(pt, nverts, [verts](int i) { return &verts[i * 3]; });
}

// The same test over polygon `index` of a tile, read from the tile's vertices in place.
bool PointInTilePolygon(Vec3 pt, const dtMeshTile& tile, int index) {
  const dtPoly& poly = tile.polys[index];
  const float* verts = tile.verts;
  return CrossingTest(pt, poly.vertCount, [verts, &poly](int i) { return &verts[poly.verts[i] * 3]; });
}

}  // namespace

void NavMesh::BuildPortals() {
  portals_.clear();
  firstPortal_.clear();
  portalsComplete_ = false;
  const dtNavMesh* nav = mesh_;
  if (nav->getMaxTiles() != 1) return;
  const dtMeshTile* tile = nav->getTile(0);
  if (!tile || !tile->header) return;
  const dtMeshHeader& h = *tile->header;
  firstPortal_.reserve(static_cast<size_t>(h.polyCount) + 1);
  for (int i = 0; i < h.polyCount; ++i) {
    firstPortal_.push_back(static_cast<uint32_t>(portals_.size()));
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND) return;
    for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      const dtMeshTile* toTile = nullptr;
      const dtPoly* toPoly = nullptr;
      if (link.side != 0xff || dtStatusFailed(nav->getTileAndPolyByRef(link.ref, &toTile, &toPoly)) || toTile != tile ||
          toPoly->getType() != DT_POLYTYPE_GROUND) {
        return;
      }
      Portal portal{};
      portal.to = link.ref;
      portal.toType = toPoly->getType();
      portal.toIndex = nav->decodePolyIdPoly(link.ref);
      std::memcpy(portal.left, &tile->verts[poly.verts[link.edge] * 3], sizeof(portal.left));
      std::memcpy(portal.right, &tile->verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3], sizeof(portal.right));
      // Detour's edge midpoint, from the first portal to this neighbour.
      const Portal* first = &portal;
      for (size_t k = firstPortal_.back(); k < portals_.size(); ++k) {
        if (portals_[k].to == link.ref) {
          first = &portals_[k];
          break;
        }
      }
      for (int c = 0; c < 3; ++c) portal.mid[c] = (first->left[c] + first->right[c]) * 0.5f;
      portals_.push_back(portal);
    }
  }
  firstPortal_.push_back(static_cast<uint32_t>(portals_.size()));
  const dtPolyRef base = nav->getPolyRefBase(tile);
  polyBase_ = base;
  polyMask_ = nav->decodePolyIdPoly(~0u);
  tile_ = tile;
  passes_.resize(static_cast<size_t>(h.polyCount));
  areaCosts_.resize(static_cast<size_t>(h.polyCount));
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    // The filter's test (Detour keeps it out of its library's interface).
    passes_[static_cast<size_t>(i)] =
        (poly.flags & filter_->getIncludeFlags()) != 0 && (poly.flags & filter_->getExcludeFlags()) == 0;
    areaCosts_[static_cast<size_t>(i)] = filter_->getAreaCost(poly.getArea());
  }
  nodes_.assign(static_cast<size_t>(h.polyCount), SearchNode{});
  open_.assign(static_cast<size_t>(h.polyCount), OpenEntry{});
  visit_ = 0;
  portalsComplete_ = true;
}

// Detour's open list (dtNodeQueue): the same sifts, so that nodes of equal cost come out in the same order.
void NavMesh::OpenUp(int at, int index) const {
  const float total = nodes_[static_cast<size_t>(index)].total;
  int parent = (at - 1) / 2;
  while (at > 0 && open_[static_cast<size_t>(parent)].total > total) {
    const OpenEntry moved = open_[static_cast<size_t>(parent)];
    open_[static_cast<size_t>(at)] = moved;
    nodes_[static_cast<size_t>(moved.index)].heap = at;
    at = parent;
    parent = (at - 1) / 2;
  }
  open_[static_cast<size_t>(at)] = {total, index};
  nodes_[static_cast<size_t>(index)].heap = at;
}

void NavMesh::OpenDown(int at, int index, int size) const {
  int child = at * 2 + 1;
  while (child < size) {
    if (child + 1 < size && open_[static_cast<size_t>(child)].total > open_[static_cast<size_t>(child + 1)].total) {
      ++child;
    }
    const OpenEntry moved = open_[static_cast<size_t>(child)];
    open_[static_cast<size_t>(at)] = moved;
    nodes_[static_cast<size_t>(moved.index)].heap = at;
    at = child;
    child = at * 2 + 1;
  }
  OpenUp(at, index);
}

int NavMesh::FindPath(uint32_t startRef, uint32_t endRef, Vec3 startPos, Vec3 endPos, uint32_t* path,
                      int maxPath) const {
  // The search's own nodes never run out where Detour's pool would: beyond the pool's size, Detour searches.
  const auto polyCount = static_cast<int>(nodes_.size());
  const int startIndex = portalsComplete_ ? TileIndex(startRef) : -1;
  const int endIndex = portalsComplete_ ? TileIndex(endRef) : -1;
  const bool own = startIndex >= 0 && endIndex >= 0 && polyCount <= kQueryNodes && maxPath > 0 && path &&
                   dtVisfinite(&startPos.x) && dtVisfinite(&endPos.x);
  if (!own) {
    int count = 0;
    query_->findPath(startRef, endRef, &startPos.x, &endPos.x, filter_.get(), path, &count, maxPath);
    return count;
  }
  if (startRef == endRef) {
    path[0] = startRef;
    return 1;
  }
  constexpr float kHeuristicScale = 0.999f;  // Detour's H_SCALE
  constexpr uint8_t kOpen = 1, kClosed = 2;
  if (++visit_ == 0) {
    for (SearchNode& n : nodes_) n.visit = 0;
    visit_ = 1;
  }
  const uint32_t visit = visit_;
  const dtPolyRef base = polyBase_;
  auto at = [&](int index) -> SearchNode& { return nodes_[static_cast<size_t>(index)]; };
  SearchNode& start = at(startIndex);
  dtVcopy(start.pos, &startPos.x);
  start.parent = -1;
  start.cost = 0;
  start.total = dtVdist(&startPos.x, &endPos.x) * kHeuristicScale;
  start.visit = visit;
  start.flags = kOpen;
  int size = 0;
  OpenUp(size++, startIndex);
  int lastBest = startIndex;
  float lastBestCost = start.total;
  const int end = endIndex;
  while (size > 0) {
    const int best = open_[0].index;
    --size;
    OpenDown(0, open_[static_cast<size_t>(size)].index, size);
    SearchNode& bestNode = at(best);
    bestNode.flags = static_cast<uint8_t>((bestNode.flags & ~kOpen) | kClosed);
    if (best == end) {
      lastBest = best;
      break;
    }
    const int parent = bestNode.parent;
    const float bestCost = areaCosts_[static_cast<size_t>(best)];
    for (uint32_t k = firstPortal_[static_cast<size_t>(best)], e = firstPortal_[static_cast<size_t>(best) + 1]; k < e;
         ++k) {
      const Portal& portal = portals_[k];
      const auto next = static_cast<int>(portal.toIndex);
      if (!portal.to || next == parent || !passes_[static_cast<size_t>(next)]) continue;
      SearchNode& node = at(next);
      if (node.visit != visit) {
        node.visit = visit;
        node.flags = 0;
        dtVcopy(node.pos, portal.mid);
      }
      float cost, heuristic;
      const float stepCost = dtVdist(bestNode.pos, node.pos) * bestCost;
      if (next == end) {
        const float endCost = dtVdist(node.pos, &endPos.x) * areaCosts_[static_cast<size_t>(next)];
        cost = bestNode.cost + stepCost + endCost;
        heuristic = 0;
      } else {
        cost = bestNode.cost + stepCost;
        heuristic = dtVdist(node.pos, &endPos.x) * kHeuristicScale;
      }
      const float total = cost + heuristic;
      if ((node.flags & (kOpen | kClosed)) && total >= node.total) continue;
      node.parent = best;
      node.flags = static_cast<uint8_t>(node.flags & ~kClosed);
      node.cost = cost;
      node.total = total;
      if (node.flags & kOpen) {
        OpenUp(node.heap, next);
      } else {
        node.flags |= kOpen;
        OpenUp(size++, next);
      }
      if (heuristic < lastBestCost) {
        lastBestCost = heuristic;
        lastBest = next;
      }
    }
  }
  // Back from the node reached along the parents; a path longer than maxPath keeps its first polygons.
  int length = 0;
  for (int n = lastBest; n >= 0; n = at(n).parent) ++length;
  int node = lastBest;
  for (int skip = length; skip > maxPath; --skip) node = at(node).parent;
  const int written = std::min(length, maxPath);
  for (int i = written - 1; i >= 0; --i) {
    path[i] = base | static_cast<dtPolyRef>(node);
    node = at(node).parent;
  }
  return written;
}

// Detour's getPortalPoints, from the table: the first link of `from` that leads to `to` (null when there is none).
const NavMesh::Portal* NavMesh::FindPortal(uint32_t from, uint32_t to) const {
  const int ip = TileIndex(from);
  if (ip < 0) return nullptr;
  for (uint32_t i = firstPortal_[static_cast<size_t>(ip)], e = firstPortal_[static_cast<size_t>(ip) + 1]; i < e; ++i) {
    if (portals_[i].to == to) return &portals_[i];
  }
  return nullptr;
}

// Detour's closestPointOnPolyBoundary: a point inside the polygon (seen from above) is its own answer, which is
// what the funnel's two ends nearly always are; the rest is left to Detour.
bool NavMesh::ClosestOnBoundary(uint32_t ref, const float* pos, float* closest) const {
  if (const int ip = portalsComplete_ ? TileIndex(ref) : -1; ip >= 0) {
    if (PointInTilePolygon({pos[0], pos[1], pos[2]}, *tile_, ip)) {
      dtVcopy(closest, pos);
      return true;
    }
  }
  return dtStatusSucceed(query_->closestPointOnPolyBoundary(ref, pos, closest));
}

namespace {

// Adds a corner, or replaces the flags and polygon of the last one when it is the same point. True while there is
// room for more and the corner was not the end.
bool AppendCorner(const float* pos, unsigned char flags, uint32_t ref, float* verts, unsigned char* outFlags,
                  uint32_t* refs, int& count, int max) {
  if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
    if (outFlags) outFlags[count - 1] = flags;
    if (refs) refs[count - 1] = ref;
    return true;
  }
  dtVcopy(&verts[count * 3], pos);
  if (outFlags) outFlags[count] = flags;
  if (refs) refs[count] = ref;
  ++count;
  if (count >= max) return false;
  return flags != DT_STRAIGHTPATH_END;
}

}  // namespace

// The funnel over the corridor's portals (Detour's findStraightPath without portal crossings), step for step the
// same arithmetic, so the corners are the very same numbers. The number of corners written.
int NavMesh::StraightPath(const float* startPos, const float* endPos, const uint32_t* path, int pathSize,
                          float* straightPath, unsigned char* straightPathFlags, uint32_t* straightPathRefs,
                          int maxStraightPath) const {
  if (!dtVisfinite(startPos) || !dtVisfinite(endPos) || !path || pathSize <= 0 || !path[0] || maxStraightPath <= 0) {
    return 0;
  }
  float closestStartPos[3];
  if (!ClosestOnBoundary(path[0], startPos, closestStartPos)) return 0;
  float closestEndPos[3];
  if (!ClosestOnBoundary(path[pathSize - 1], endPos, closestEndPos)) return 0;
  int count = 0;
  if (!AppendCorner(closestStartPos, DT_STRAIGHTPATH_START, path[0], straightPath, straightPathFlags, straightPathRefs,
                    count, maxStraightPath)) {
    return count;
  }
  if (pathSize > 1) {
    float portalApex[3], portalLeft[3], portalRight[3];
    dtVcopy(portalApex, closestStartPos);
    dtVcopy(portalLeft, portalApex);
    dtVcopy(portalRight, portalApex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    unsigned char leftPolyType = 0, rightPolyType = 0;
    uint32_t leftPolyRef = path[0], rightPolyRef = path[0];
    // The funnel starts again from its apex after each corner: the portals it has looked up are kept.
    constexpr int kKeptPortals = 512;
    const Portal* kept[kKeptPortals];
    int keptCount = 0;
    // One side of the funnel closed over the other: that side's portal point becomes a corner and the apex, and
    // the funnel starts again from it (the loop goes on from the portal after it). False when the corners are full.
    auto restartAt = [&](const float* side, int sideIndex, uint32_t sideRef, unsigned char sideType, int& i) {
      dtVcopy(portalApex, side);
      apexIndex = sideIndex;
      unsigned char flags = 0;
      if (!sideRef) {
        flags = DT_STRAIGHTPATH_END;
      } else if (sideType == DT_POLYTYPE_OFFMESH_CONNECTION) {
        flags = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
      }
      if (!AppendCorner(portalApex, flags, sideRef, straightPath, straightPathFlags, straightPathRefs, count,
                        maxStraightPath)) {
        return false;
      }
      dtVcopy(portalLeft, portalApex);
      dtVcopy(portalRight, portalApex);
      leftIndex = apexIndex;
      rightIndex = apexIndex;
      i = apexIndex;
      return true;
    };
    for (int i = 0; i < pathSize; ++i) {
      const float* left = closestEndPos;
      const float* right = closestEndPos;
      unsigned char toType = DT_POLYTYPE_GROUND;
      if (i + 1 < pathSize) {
        const Portal* portal = nullptr;
        if (i < keptCount) {
          portal = kept[i];
        } else {
          portal = FindPortal(path[i], path[i + 1]);
          if (portal && i == keptCount && i < kKeptPortals) kept[keptCount++] = portal;
        }
        if (!portal) {
          // path[i + 1] is not a neighbour: end at the point of path[i] nearest to the end.
          if (!ClosestOnBoundary(path[i], endPos, closestEndPos)) return count;
          AppendCorner(closestEndPos, 0, path[i], straightPath, straightPathFlags, straightPathRefs, count,
                       maxStraightPath);
          return count;
        }
        left = portal->left;
        right = portal->right;
        toType = portal->toType;
        // Starting right at the first portal: go on to the next.
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(portalApex, left, right, t) < dtSqr(0.001f)) continue;
        }
      }
      // The right side of the funnel.
      if (dtTriArea2D(portalApex, portalRight, right) <= 0.0f) {
        if (dtVequal(portalApex, portalRight) || dtTriArea2D(portalApex, portalLeft, right) > 0.0f) {
          dtVcopy(portalRight, right);
          rightPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
          rightPolyType = toType;
          rightIndex = i;
        } else {
          // The right side crossed over the left: the left portal point is the next corner.
          if (!restartAt(portalLeft, leftIndex, leftPolyRef, leftPolyType, i)) return count;
          continue;
        }
      }
      // The left side.
      if (dtTriArea2D(portalApex, portalLeft, left) >= 0.0f) {
        if (dtVequal(portalApex, portalLeft) || dtTriArea2D(portalApex, portalRight, left) < 0.0f) {
          dtVcopy(portalLeft, left);
          leftPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
          leftPolyType = toType;
          leftIndex = i;
        } else {
          if (!restartAt(portalRight, rightIndex, rightPolyRef, rightPolyType, i)) return count;
          continue;
        }
      }
    }
  }
  AppendCorner(closestEndPos, DT_STRAIGHTPATH_END, 0, straightPath, straightPathFlags, straightPathRefs, count,
               maxStraightPath);
  return count;
}

int NavMesh::FindCorners(Vec3 start, Vec3 end, const uint32_t* path, int count, float* verts, unsigned char* flags,
                         uint32_t* polys, int maxCorners) const {
  constexpr float kMinTargetDistance = 0.01f;
  int n = 0;
  if (portalsComplete_) {
    n = StraightPath(&start.x, &end.x, path, count, verts, flags, polys, maxCorners);
  } else {
    // A navmesh with links the table does not hold (tiles, off-mesh links): Detour looks the portals up itself.
    query_->findStraightPath(&start.x, &end.x, path, count, verts, flags, polys, &n, maxCorners);
  }
  // Corners the agent already stands on are dropped from the front.
  while (n > 0) {
    if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
        dtVdist2DSqr(&verts[0], &start.x) > dtSqr(kMinTargetDistance))
      break;
    --n;
    if (n > 0) {
      if (flags) std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<size_t>(n));
      if (polys) std::memmove(polys, polys + 1, sizeof(uint32_t) * static_cast<size_t>(n));
      std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<size_t>(n));
    }
  }
  // Nothing past an off-mesh link.
  for (int i = 0; i < n; ++i) {
    if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      n = i + 1;
      break;
    }
  }
  return n;
}

void NavMesh::FindLevelPolygons() {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  if (!tile || !tile->header) return;
  const dtMeshHeader& h = *tile->header;
  levelHeights_.assign(static_cast<size_t>(h.polyCount), std::nanf(""));
  for (int i = 0; i < h.polyCount && i < h.detailMeshCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
    const float y = tile->verts[poly.verts[0] * 3 + 1];
    bool level = true;
    for (int v = 1; v < poly.vertCount && level; ++v) level = tile->verts[poly.verts[v] * 3 + 1] == y;
    const dtPolyDetail& detail = tile->detailMeshes[i];
    for (unsigned v = 0; v < detail.vertCount && level; ++v) {
      level = tile->detailVerts[(detail.vertBase + v) * 3 + 1] == y;
    }
    if (level) levelHeights_[static_cast<size_t>(i)] = y;
  }
}

void NavMesh::GetOutline(uint64_t polygon, Outline& out) const {
  static_assert(DT_VERTS_PER_POLYGON == 6);
  out = Outline{};
  out.polygon = polygon;
  out.levelHeight = std::nanf("");
  const dtPolyRef ref = static_cast<dtPolyRef>(polygon);
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return;
  if (poly->getType() != DT_POLYTYPE_GROUND) return;
  out.ground = true;
  out.count = poly->vertCount;
  for (int v = 0; v < poly->vertCount; ++v)
    std::memcpy(&out.verts[v * 3], &tile->verts[poly->verts[v] * 3], 3 * sizeof(float));
  const unsigned index = mesh_->decodePolyIdPoly(ref);
  if (tile == static_cast<const dtNavMesh*>(mesh_)->getTile(0) && index < levelHeights_.size()) {
    out.levelHeight = levelHeights_[index];
  }
}

namespace {

// How far `point` is from the nearest of the outline's edges, each taken as a whole line (so never more than the
// distance to the polygon's boundary).
float InnerMargin(Vec3 point, const float* verts, int nverts) {
  float margin = std::numeric_limits<float>::infinity();
  for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
    const float* a = &verts[j * 3];
    const float* b = &verts[i * 3];
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float length = std::sqrt(ex * ex + ez * ez);
    if (length < 1e-6f) continue;  // two corners in one place bound nothing
    margin = std::min(margin, std::abs(ex * (point.z - a[2]) - ez * (point.x - a[0])) / length);
  }
  return margin;
}

// Inside the polygon by more than the crossing test's rounding (a few float steps of the coordinates: millionths of
// a metre at a house's size), its answer is the exact one. A point closer to the outline's remembered point than the
// nearest edge is, less this slack, is inside too.
float RoundingSlack(Vec3 point) { return 0.01f + 1e-5f * (std::abs(point.x) + std::abs(point.z)); }

}  // namespace

bool NavMesh::HeightOverOutline(const Outline& outline, Vec3 point, float& height) const {
  if (!outline.ground) return false;
  const float dx = point.x - outline.anchorX, dz = point.z - outline.anchorZ;
  if (!(outline.safeRadius > 0 && dx * dx + dz * dz < outline.safeRadius * outline.safeRadius)) {
    if (!PointInOutline(point, outline.verts, outline.count)) return false;
    outline.anchorX = point.x;
    outline.anchorZ = point.z;
    outline.safeRadius = InnerMargin(point, outline.verts, outline.count) - RoundingSlack(point);
  }
  if (!std::isnan(outline.levelHeight)) {
    height = outline.levelHeight;
    return true;
  }
  query_->getPolyHeight(static_cast<dtPolyRef>(outline.polygon), &point.x, &height);
  return true;
}

bool NavMesh::HeightOver(uint64_t polygon, Vec3 point, float& height) const {
  // A polygon of the portal table's one tile (all ground) is read in place; anything else through its outline.
  const int ip = portalsComplete_ && polygon <= UINT32_MAX ? TileIndex(static_cast<uint32_t>(polygon)) : -1;
  if (ip < 0) {
    Outline outline;
    GetOutline(polygon, outline);
    return HeightOver(outline, point, height);
  }
  if (!PointInTilePolygon(point, *tile_, ip)) return false;
  const float level = static_cast<size_t>(ip) < levelHeights_.size() ? levelHeights_[static_cast<size_t>(ip)] : NAN;
  if (!std::isnan(level)) {
    height = level;
    return true;
  }
  query_->getPolyHeight(static_cast<dtPolyRef>(polygon), &point.x, &height);
  return true;
}

uint64_t NavMesh::NearestPolygon(Vec3 point, Vec3 extents, Vec3& nearest) const {
  // Compared bit for bit: the same question gets the answer Detour gave, nothing merely close to it.
  for (const NearestAnswer& a : nearestAnswers_) {
    if (std::memcmp(&a.point, &point, sizeof(Vec3)) == 0 && std::memcmp(&a.extents, &extents, sizeof(Vec3)) == 0) {
      nearest = a.nearest;
      return a.polygon;
    }
  }
  dtPolyRef ref = 0;
  Vec3 found = point;
  query_->findNearestPoly(&point.x, &extents.x, filter_.get(), &ref, &found.x);
  NearestAnswer& slot = nearestAnswers_[nextNearestAnswer_++ % std::size(nearestAnswers_)];
  slot = {point, extents, ref, found};
  nearest = found;
  return ref;
}

bool NavMesh::MoveAlongSurface(uint32_t startRef, Vec3 start, Vec3 end, Vec3& result, uint32_t* visited,
                               int& visitedCount, int maxVisited) const {
  constexpr int kMaxVisited = static_cast<int>(std::size(MoveAnswer{}.visited));
  maxVisited = std::min(maxVisited, kMaxVisited);
  for (const MoveAnswer& a : moveAnswers_) {
    if (a.startRef == startRef && startRef != 0 && a.maxVisited == maxVisited &&
        std::memcmp(&a.start, &start, sizeof(Vec3)) == 0 && std::memcmp(&a.end, &end, sizeof(Vec3)) == 0) {
      result = a.result;
      visitedCount = a.visitedCount;
      std::copy(a.visited, a.visited + a.visitedCount, visited);
      return a.ok;
    }
  }
  MoveAnswer answer;
  answer.startRef = startRef;
  answer.maxVisited = maxVisited;
  answer.start = start;
  answer.end = end;
  answer.result = start;
  answer.ok = dtStatusSucceed(query_->moveAlongSurface(startRef, &start.x, &end.x, filter_.get(), &answer.result.x,
                                                       answer.visited, &answer.visitedCount, maxVisited));
  if (!answer.ok) answer.visitedCount = 0;
  result = answer.result;
  visitedCount = answer.visitedCount;
  std::copy(answer.visited, answer.visited + answer.visitedCount, visited);
  if (startRef != 0) moveAnswers_[nextMoveAnswer_++ % std::size(moveAnswers_)] = answer;
  return answer.ok;
}

namespace {

// Detour's dtMergeCorridorEndMoved: the corridor is cut at its first polygon that the walk crossed (the earliest
// crossing of that polygon) and the rest of the walk is joined on. The walk's polygons are sifted by their low bits
// first, so that the corridor's polygons the walk never crossed are passed over at a glance.
int MergeEndMoved(uint32_t* path, int npath, int maxPath, const uint32_t* visited, int nvisited) {
  uint64_t sieve = 0;
  for (int j = 0; j < nvisited; ++j) sieve |= uint64_t{1} << (visited[j] & 63);
  for (int i = 0; i < npath; ++i) {
    if (!((sieve >> (path[i] & 63)) & 1)) continue;
    for (int j = 0; j < nvisited; ++j) {
      if (path[i] != visited[j]) continue;
      const int count = std::min(nvisited - (j + 1), maxPath - (i + 1));
      if (count > 0) std::memcpy(path + i + 1, visited + j + 1, sizeof(uint32_t) * static_cast<size_t>(count));
      return i + 1 + std::max(count, 0);
    }
  }
  return npath;
}

}  // namespace

bool NavMesh::MoveCorridorTarget(dtPathCorridor& corridor, Vec3 to) const {
  constexpr int kMaxVisited = 16;  // as the corridor's own
  const int count = corridor.getPathCount();
  // The agents' corridors hold up to kMaxPathPolys polygons; a longer one is left to Detour.
  if (count <= 0 || count > kMaxPathPolys) return corridor.moveTargetPosition(&to.x, query_, filter_.get());
  const float* from = corridor.getTarget();
  Vec3 result;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (!MoveAlongSurface(corridor.getPath()[count - 1], {from[0], from[1], from[2]}, to, result, visited, visitedCount,
                        kMaxVisited)) {
    return false;
  }
  dtPolyRef path[kMaxPathPolys];
  std::copy(corridor.getPath(), corridor.getPath() + count, path);
  const int merged = MergeEndMoved(path, count, kMaxPathPolys, visited, visitedCount);
  corridor.setCorridor(&result.x, path, merged);
  return true;
}

void NavMesh::PlaceCorridorTarget(dtPathCorridor& corridor, Vec3 to) const {
  const int count = corridor.getPathCount();
  if (count <= 0 || count > kMaxPathPolys) {
    MoveCorridorTarget(corridor, to);
    return;
  }
  // The walk crossed only the last polygon: the corridor is cut where that polygon first comes in it.
  const dtPolyRef* path = corridor.getPath();
  const int cut = static_cast<int>(std::find(path, path + count, path[count - 1]) - path) + 1;
  dtPolyRef kept[kMaxPathPolys];
  std::copy(path, path + cut, kept);
  corridor.setCorridor(&to.x, kept, cut);
}

int NavMesh::polygonCount() const {
  const dtNavMesh* m = mesh_;
  int count = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* tile = m->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 position, float maxDistance) const {
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vec3 nearest;
  if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, filter_.get(), &ref, &nearest.x)) || !ref) {
    return std::nullopt;
  }
  if (glm::length(nearest - position) > maxDistance) return std::nullopt;
  return nearest;
}

std::vector<Vec3> NavMesh::CalculatePath(Vec3 from, Vec3 to, bool* complete) const {
  if (complete) *complete = false;
  const float near[3] = {1, 2, 1};
  const float far[3] = {8, 8, 8};
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  query_->findNearestPoly(&from.x, near, filter_.get(), &startRef, &start.x);
  if (!startRef) return {};
  query_->findNearestPoly(&to.x, near, filter_.get(), &endRef, &end.x);
  if (!endRef) query_->findNearestPoly(&to.x, far, filter_.get(), &endRef, &end.x);
  if (!endRef) return {start};
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), path, &count, kMaxPathPolys);
  if (count == 0) return {start};
  if (path[count - 1] != endRef) {
    query_->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  } else if (complete) {
    *complete = glm::length(end - to) < 0.5f;
  }
  float corners[kMaxCorners * 3];
  int ncorners = 0;
  query_->findStraightPath(&start.x, &end.x, path, count, corners, nullptr, nullptr, &ncorners, kMaxCorners);
  std::vector<Vec3> out;
  out.reserve(ncorners);
  for (int i = 0; i < ncorners; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  return out;
}

}  // namespace engine
