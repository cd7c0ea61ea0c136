// The corners an agent walks come from the navmesh's own portal table. They must be the very numbers Detour's path
// corridor finds over the same corridor: same points, flags and polygons, for short and long paths, corners cut off
// by a small buffer, corridors nudged at both ends, and a corridor whose polygons no longer join up.
#include <gtest/gtest.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "NavFixture.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class NavCornersTest : public NavFixture {
 protected:
  // A floor with a row of staggered walls, so paths bend round several corners.
  engine::NavMesh& BuildMaze() {
    AddFloor();
    for (int i = 0; i < 5; ++i) {
      AddStatic("Wall", engine::PrimitiveType::Box, {-8.0f + i * 4.0f, 1, i % 2 ? 3.0f : -3.0f}, {0.4f, 2, 12});
    }
    engine::NavMesh* mesh = nav().Bake();
    EXPECT_NE(mesh, nullptr);
    return *mesh;
  }

  // A path between two random points on the maze's floor (no polygons when a point found none).
  struct RandomPath {
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    dtPolyRef path[512];
    int count = 0;
  };
  static RandomPath PickPath(const engine::NavMesh& mesh, engine::Random& rng) {
    const float extents[3] = {1, 2, 1};
    const Vec3 from{rng.Range(-9.5f, 9.5f), 0, rng.Range(-9.5f, 9.5f)};
    const Vec3 to{rng.Range(-9.5f, 9.5f), 0, rng.Range(-9.5f, 9.5f)};
    RandomPath r;
    mesh.query()->findNearestPoly(&from.x, extents, &mesh.filter(), &r.startRef, &r.start.x);
    mesh.query()->findNearestPoly(&to.x, extents, &mesh.filter(), &r.endRef, &r.end.x);
    if (r.startRef && r.endRef) {
      mesh.query()->findPath(r.startRef, r.endRef, &r.start.x, &r.end.x, &mesh.filter(), r.path, &r.count, 512);
    }
    return r;
  }

  // Detour's corners and the navmesh's for the corridor as it stands, compared bit for bit.
  static void ExpectSameCorners(const engine::NavMesh& mesh, const dtPathCorridor& corridor, int maxCorners,
                                const std::string& what) {
    constexpr int kMax = 32;
    float theirVerts[kMax * 3] = {}, ourVerts[kMax * 3] = {};
    unsigned char theirFlags[kMax] = {}, ourFlags[kMax] = {};
    dtPolyRef theirPolys[kMax] = {}, ourPolys[kMax] = {};
    auto& writable = const_cast<dtPathCorridor&>(corridor);
    const int theirs =
        writable.findCorners(theirVerts, theirFlags, theirPolys, maxCorners, mesh.query(), &mesh.filter());
    const float* p = corridor.getPos();
    const float* t = corridor.getTarget();
    const int ours = mesh.FindCorners({p[0], p[1], p[2]}, {t[0], t[1], t[2]}, corridor.getPath(),
                                      corridor.getPathCount(), ourVerts, ourFlags, ourPolys, maxCorners);
    ASSERT_EQ(ours, theirs) << what;
    for (int i = 0; i < ours; ++i) {
      EXPECT_EQ(std::memcmp(&ourVerts[i * 3], &theirVerts[i * 3], 3 * sizeof(float)), 0)
          << what << ": corner " << i << " (" << ourVerts[i * 3] << ", " << ourVerts[i * 3 + 2] << ") against ("
          << theirVerts[i * 3] << ", " << theirVerts[i * 3 + 2] << ")";
      EXPECT_EQ(ourFlags[i], theirFlags[i]) << what << ": corner " << i;
      EXPECT_EQ(ourPolys[i], theirPolys[i]) << what << ": corner " << i;
    }
  }
};

TEST_F(NavCornersTest, CornersAreTheOnesDetoursCorridorFinds) {
  engine::NavMesh& mesh = BuildMaze();
  dtNavMeshQuery* query = mesh.query();
  const dtQueryFilter* filter = &mesh.filter();
  engine::Random rng(7);
  dtPathCorridor corridor;
  ASSERT_TRUE(corridor.init(512));
  int bent = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const auto& [startRef, endRef, start, end, path, count] = PickPath(mesh, rng);
    if (!startRef || !endRef) continue;
    ASSERT_GT(count, 0);
    corridor.reset(startRef, &start.x);
    corridor.setCorridor(&end.x, path, count);
    const std::string what = "trial " + std::to_string(trial);
    for (int maxCorners : {1, 2, 3, 32})
      ExpectSameCorners(mesh, corridor, maxCorners, what + " max " + std::to_string(maxCorners));
    if (count > 1) {
      // Starting on the first portal (the funnel steps over it) and a hair's breadth short of it.
      Vec3 inNext, onEdge;
      query->closestPointOnPoly(path[1], &end.x, &inNext.x, nullptr);
      query->closestPointOnPolyBoundary(path[0], &inNext.x, &onEdge.x);
      for (float back : {0.0f, 0.0005f, 0.003f}) {
        const Vec3 at = onEdge + (start - onEdge) * (back / std::max(engine::math::Distance(start, onEdge), 1e-3f));
        corridor.reset(startRef, &at.x);
        corridor.setCorridor(&end.x, path, count);
        ExpectSameCorners(mesh, corridor, 32, what + " on the portal " + std::to_string(back));
      }
      corridor.reset(startRef, &start.x);
      corridor.setCorridor(&end.x, path, count);
    }
    float verts[32 * 3];
    unsigned char flags[32];
    dtPolyRef polys[32];
    if (corridor.findCorners(verts, flags, polys, 32, query, filter) > 2) ++bent;
    // Walk a little way and chase a target that moved: both ends of the corridor change.
    const Vec3 step = start + Vec3(rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f));
    const Vec3 nudged = end + Vec3(rng.Range(-1.5f, 1.5f), 0, rng.Range(-1.5f, 1.5f));
    corridor.movePosition(&step.x, query, filter);
    corridor.moveTargetPosition(&nudged.x, query, filter);
    ExpectSameCorners(mesh, corridor, 32, what + " nudged");
    // Standing right on a corner, or at the end.
    ExpectSameCorners(mesh, corridor, 32, what + " again");
  }
  EXPECT_GT(bent, 40) << "the maze should bend most paths";
}

// Moving a corridor's end through the navmesh (which remembers the walks it was asked for) leaves the corridor as
// Detour's own move does: the same polygons and the same end, also when the same move is asked again, as guards
// chasing one target do.
TEST_F(NavCornersTest, MovingTheCorridorsEndIsDetoursMove) {
  engine::NavMesh& mesh = BuildMaze();
  dtNavMeshQuery* query = mesh.query();
  const dtQueryFilter* filter = &mesh.filter();
  engine::Random rng(5);
  dtPathCorridor theirs, ours;
  ASSERT_TRUE(theirs.init(512));
  ASSERT_TRUE(ours.init(512));
  int grown = 0;
  for (int trial = 0; trial < 100; ++trial) {
    const auto& [startRef, endRef, start, end, path, count] = PickPath(mesh, rng);
    if (!startRef || !endRef) continue;
    for (dtPathCorridor* c : {&theirs, &ours}) {
      c->reset(startRef, &start.x);
      c->setCorridor(&end.x, path, count);
    }
    Vec3 target = end;
    for (int move = 0; move < 6; ++move) {
      target += Vec3(rng.Range(-2.0f, 2.0f), move % 2 ? 0.5f : 0.0f, rng.Range(-2.0f, 2.0f));
      // A twin of our corridor makes the same move after it: the navmesh answers the twin from memory.
      dtPathCorridor twin;
      ASSERT_TRUE(twin.init(512));
      twin.reset(ours.getFirstPoly(), ours.getPos());
      twin.setCorridor(ours.getTarget(), ours.getPath(), ours.getPathCount());
      const bool theyMoved = theirs.moveTargetPosition(&target.x, query, filter);
      ASSERT_EQ(mesh.MoveCorridorTarget(ours, target), theyMoved);
      ASSERT_EQ(mesh.MoveCorridorTarget(twin, target), theyMoved);
      const std::string what = "trial " + std::to_string(trial) + " move " + std::to_string(move);
      for (const dtPathCorridor* c : {&ours, &twin}) {
        ASSERT_EQ(c->getPathCount(), theirs.getPathCount()) << what;
        EXPECT_TRUE(std::equal(c->getPath(), c->getPath() + c->getPathCount(), theirs.getPath())) << what;
        EXPECT_EQ(std::memcmp(c->getTarget(), theirs.getTarget(), 3 * sizeof(float)), 0) << what;
      }
      grown += ours.getPathCount() != count;
    }
  }
  EXPECT_GT(grown, 50) << "the moves should cross polygons";
}

// An end put at a point over the corridor's last polygon (the chase's height fix) is where Detour's move puts it,
// with the same polygons, also for a corridor that passes its last polygon earlier on.
TEST_F(NavCornersTest, PlacingTheEndOverTheLastPolygonIsDetoursMove) {
  engine::NavMesh& mesh = BuildMaze();
  dtNavMeshQuery* query = mesh.query();
  const dtQueryFilter* filter = &mesh.filter();
  engine::Random rng(17);
  dtPathCorridor theirs, ours;
  ASSERT_TRUE(theirs.init(512));
  ASSERT_TRUE(ours.init(512));
  int placed = 0;
  for (int trial = 0; trial < 100; ++trial) {
    auto [startRef, endRef, start, end, path, count] = PickPath(mesh, rng);
    if (!startRef || !endRef || count < 2) continue;
    if (trial % 4 == 0) {  // back into the one before: the corridor passes its last polygon earlier on
      path[count] = path[count - 2];
      ++count;
    }
    const dtPolyRef last = path[count - 1];
    Vec3 inside;
    query->closestPointOnPoly(last, &end.x, &inside.x, nullptr);
    const Vec3 to = inside + Vec3(rng.Range(-0.05f, 0.05f), rng.Range(-1.0f, 1.0f), rng.Range(-0.05f, 0.05f));
    float height = 0;
    if (!mesh.HeightOver(last, to, height)) continue;
    for (dtPathCorridor* c : {&theirs, &ours}) {
      c->reset(startRef, &start.x);
      c->setCorridor(&end.x, path, count);
    }
    ASSERT_TRUE(theirs.moveTargetPosition(&to.x, query, filter));
    mesh.PlaceCorridorTarget(ours, to);
    const std::string what = "trial " + std::to_string(trial);
    ASSERT_EQ(ours.getPathCount(), theirs.getPathCount()) << what;
    EXPECT_TRUE(std::equal(ours.getPath(), ours.getPath() + ours.getPathCount(), theirs.getPath())) << what;
    EXPECT_EQ(std::memcmp(ours.getTarget(), theirs.getTarget(), 3 * sizeof(float)), 0) << what;
    ++placed;
  }
  EXPECT_GT(placed, 50);
}

// A corridor that no longer joins up (a polygon in it is not a neighbour of the one before) ends at the last polygon
// it can reach, for both.
TEST_F(NavCornersTest, ACorridorThatDoesNotJoinUpEndsWhereDetoursDoes) {
  engine::NavMesh& mesh = BuildMaze();
  dtNavMeshQuery* query = mesh.query();
  const dtQueryFilter* filter = &mesh.filter();
  const float extents[3] = {1, 2, 1};
  const Vec3 from{-9, 0, -9}, to{9, 0, 9};
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  query->findNearestPoly(&from.x, extents, filter, &startRef, &start.x);
  query->findNearestPoly(&to.x, extents, filter, &endRef, &end.x);
  ASSERT_TRUE(startRef && endRef);
  dtPolyRef path[512];
  int count = 0;
  query->findPath(startRef, endRef, &start.x, &end.x, filter, path, &count, 512);
  ASSERT_GT(count, 4);
  std::vector<dtPolyRef> broken(path, path + count);
  broken.erase(broken.begin() + count / 2);  // skip a polygon in the middle
  dtPathCorridor corridor;
  ASSERT_TRUE(corridor.init(512));
  corridor.reset(startRef, &start.x);
  corridor.setCorridor(&end.x, broken.data(), static_cast<int>(broken.size()));
  ExpectSameCorners(mesh, corridor, 32, "broken corridor");
  // A reference that is no polygon at all.
  broken[1] = 0xfffffffu;
  corridor.setCorridor(&end.x, broken.data(), static_cast<int>(broken.size()));
  ExpectSameCorners(mesh, corridor, 32, "bad reference");
}

// The step over a polygon tells inside from outside exactly as Detour does, on the edges and corners too.
TEST_F(NavCornersTest, AStepOverAPolygonIsInsideWhereDetourSaysSo) {
  engine::NavMesh& mesh = BuildMaze();
  const dtNavMesh* nav = mesh.detourMesh();
  const dtMeshTile* tile = nav->getTile(0);
  ASSERT_TRUE(tile && tile->header);
  const dtPolyRef base = nav->getPolyRefBase(tile);
  engine::Random rng(11);
  int inside = 0;
  for (int p = 0; p < tile->header->polyCount; ++p) {
    const dtPoly& poly = tile->polys[p];
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int v = 0; v < poly.vertCount; ++v) std::memcpy(&verts[v * 3], &tile->verts[poly.verts[v] * 3], 12);
    std::vector<Vec3> points;
    for (int v = 0; v < poly.vertCount; ++v) {
      const Vec3 a(verts[v * 3], verts[v * 3 + 1], verts[v * 3 + 2]);
      const int w = (v + 1) % poly.vertCount;
      const Vec3 b(verts[w * 3], verts[w * 3 + 1], verts[w * 3 + 2]);
      points.push_back(a);
      points.push_back((a + b) * 0.5f);
      points.push_back(a + (b - a) * rng.Range(0.0f, 1.0f));
    }
    for (int k = 0; k < 20; ++k) points.push_back({rng.Range(-10.0f, 10.0f), 0, rng.Range(-10.0f, 10.0f)});
    for (const Vec3& point : points) {
      float height = 0;
      const bool ours = mesh.HeightOver(base | static_cast<dtPolyRef>(p), point, height);
      EXPECT_EQ(ours, dtPointInPolygon(&point.x, verts, poly.vertCount)) << "polygon " << p;
      inside += ours;
    }
  }
  EXPECT_GT(inside, 0);
}

// An agent keeps its polygon's outline while it walks over it, and the outline remembers how far the last point
// was from its edges. Walks of small steps that cross polygons, run along and towards their edges and stop a hair
// short of them get, at every step, the inside or outside that Detour's test gives.
TEST_F(NavCornersTest, AWalkOverAPolygonIsInsideWhereDetourSaysSo) {
  engine::NavMesh& mesh = BuildMaze();
  const dtNavMesh* nav = mesh.detourMesh();
  const float extents[3] = {1, 2, 1};
  engine::Random rng(13);
  int steps = 0, outside = 0;
  for (int walk = 0; walk < 60; ++walk) {
    Vec3 at{rng.Range(-9.5f, 9.5f), 0, rng.Range(-9.5f, 9.5f)};
    dtPolyRef ref = 0;
    Vec3 nearest;
    mesh.query()->findNearestPoly(&at.x, extents, &mesh.filter(), &ref, &nearest.x);
    if (!ref) continue;
    at = nearest;
    engine::NavMesh::Outline outline;
    mesh.GetOutline(ref, outline);
    // Towards a corner of the polygon (the last steps shrink, so the walk ends just short of it) or anywhere.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    const float* corner = &tile->verts[poly->verts[walk % poly->vertCount] * 3];
    const bool toCorner = walk % 2 == 0;
    Vec3 heading = toCorner ? Vec3(corner[0], 0, corner[2]) - Vec3(at.x, 0, at.z)
                            : Vec3(rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f));
    if (glm::length(heading) < 1e-3f) continue;
    heading = glm::normalize(heading);
    for (int step = 0; step < 200; ++step) {
      float length = 0.06f;
      if (toCorner) {
        const float left = std::hypot(corner[0] - at.x, corner[2] - at.z);
        length = std::min(length, left * 0.5f);
      }
      at += heading * length;
      float verts[DT_VERTS_PER_POLYGON * 3];
      for (int v = 0; v < outline.count; ++v) std::memcpy(&verts[v * 3], &outline.verts[v * 3], 12);
      float height = 0;
      const bool ours = mesh.HeightOver(outline, at, height);
      ASSERT_EQ(ours, dtPointInPolygon(&at.x, verts, outline.count)) << "walk " << walk << " step " << step;
      ++steps;
      if (ours) continue;
      ++outside;
      // Stepped off: on over the polygon it is over now, if any.
      mesh.query()->findNearestPoly(&at.x, extents, &mesh.filter(), &ref, &nearest.x);
      if (!ref) break;
      mesh.GetOutline(ref, outline);
      if (!toCorner && rng.Range(0.0f, 1.0f) < 0.3f) {
        heading = glm::normalize(Vec3(rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f)) + Vec3(1e-3f, 0, 0));
      }
    }
  }
  EXPECT_GT(steps, 3000);
  EXPECT_GT(outside, 50) << "the walks should step off their polygons";
}

}  // namespace
}  // namespace sneak::test
