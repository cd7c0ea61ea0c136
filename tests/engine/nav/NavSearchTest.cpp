// The navmesh's own path search must find the very polygons Detour's findPath finds: the same order among paths
// of equal cost, the same best-effort path towards a place that cannot be reached, and the same start kept when
// the path is longer than the room given for it. Searches follow one another on the same navmesh (its nodes are
// reused), between random points of a maze with a raised island that no path reaches.
#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <string>

#include "NavFixture.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class NavSearchTest : public NavFixture {
 protected:
  // Staggered walls across the floor, a block whose sides give many paths of the same length, and an island
  // (a box 1.5 m high, too high to climb onto) whose top is walkable but reached by no path.
  engine::NavMesh& BuildMaze(float cellSize, bool pillars = false) {
    AddFloor();
    if (pillars) {
      // A regular grid of pillars: many ways round them are exactly as long as each other.
      for (int x = -4; x <= 4; ++x) {
        for (int z = -4; z <= 4; ++z) {
          AddStatic("Pillar", engine::PrimitiveType::Box, {x * 2.0f, 1, z * 2.0f}, {0.5f, 2, 0.5f});
        }
      }
    }
    for (int i = 0; i < 5; ++i) {
      AddStatic("Wall", engine::PrimitiveType::Box, {-8.0f + i * 4.0f, 1, i % 2 ? 3.0f : -3.0f}, {0.4f, 2, 12});
    }
    AddStatic("Block", engine::PrimitiveType::Box, {0, 1, 7}, {2, 2, 2});
    AddStatic("Island", engine::PrimitiveType::Box, {7, 0.75f, 7}, {3, 1.5f, 3});
    engine::NavMeshBakeSettings settings;
    settings.cellSize = cellSize;
    nav().SetSettings(settings);
    engine::NavMesh* mesh = nav().Bake();
    EXPECT_NE(mesh, nullptr);
    return *mesh;
  }

  static Vec3 RandomPoint(engine::Random& rng) {
    // Now and then a point over the island's top, so that some searches cannot get there.
    if (rng.Range(0.0f, 1.0f) < 0.15f) return {rng.Range(6.0f, 8.0f), 1.5f, rng.Range(6.0f, 8.0f)};
    return {rng.Range(-9.5f, 9.5f), 0, rng.Range(-9.5f, 9.5f)};
  }

  struct Counts {
    int searched = 0, partial = 0, truncated = 0, longPaths = 0;
  };
  // Random searches, each with room for the whole path, for a few polygons and for one, compared with Detour's.
  static Counts CompareWithDetour(const engine::NavMesh& mesh, engine::Random& rng, int trials,
                                  const std::string& where) {
    dtNavMeshQuery* query = mesh.query();
    const dtQueryFilter* filter = &mesh.filter();
    const float extents[3] = {1, 2, 1};
    Counts counts;
    for (int trial = 0; trial < trials; ++trial) {
      const Vec3 from = RandomPoint(rng), to = RandomPoint(rng);
      dtPolyRef startRef = 0, endRef = 0;
      Vec3 start, end;
      query->findNearestPoly(&from.x, extents, filter, &startRef, &start.x);
      query->findNearestPoly(&to.x, extents, filter, &endRef, &end.x);
      if (!startRef || !endRef) continue;
      for (int maxPath : {512, 6, 1}) {
        dtPolyRef theirs[512], ours[512];
        int theirCount = 0;
        const dtStatus status =
            query->findPath(startRef, endRef, &start.x, &end.x, filter, theirs, &theirCount, maxPath);
        const int ourCount = mesh.FindPath(startRef, endRef, start, end, ours, maxPath);
        const std::string what = where + " trial " + std::to_string(trial) + " max " + std::to_string(maxPath);
        EXPECT_EQ(ourCount, theirCount) << what;
        if (ourCount != theirCount) return counts;
        EXPECT_TRUE(std::equal(ours, ours + ourCount, theirs)) << what;
        ++counts.searched;
        if (maxPath == 512) {
          counts.partial += theirCount > 0 && theirs[theirCount - 1] != endRef;
          counts.longPaths += theirCount > 6;
        }
        counts.truncated += (status & DT_BUFFER_TOO_SMALL) != 0;
      }
    }
    return counts;
  }
};

TEST_F(NavSearchTest, FindsThePolygonsDetourFindsInAMaze) {
  engine::NavMesh& mesh = BuildMaze(0.1f);
  engine::Random rng(3);
  const Counts counts = CompareWithDetour(mesh, rng, 300, "maze");
  EXPECT_GT(counts.searched, 600);
  EXPECT_GT(counts.partial, 10) << "some searches should end short of the island";
  EXPECT_GT(counts.truncated, 50) << "some paths should not fit";
  EXPECT_GT(counts.longPaths, 50) << "the maze should make long paths";
}

TEST_F(NavSearchTest, FindsThePolygonsDetourFindsAmongPillars) {
  engine::NavMesh& mesh = BuildMaze(0.25f, true);
  engine::Random rng(4);
  const Counts counts = CompareWithDetour(mesh, rng, 300, "pillars");
  EXPECT_GT(counts.searched, 600);
  EXPECT_GT(counts.longPaths, 50);
}

// References the search cannot start from get Detour's answer: nothing.
TEST_F(NavSearchTest, ABadStartOrEndFindsNothing) {
  engine::NavMesh& mesh = BuildMaze(0.25f);
  dtPolyRef ours[16];
  const Vec3 a{-9, 0, -9}, b{9, 0, 9};
  Vec3 nearest;
  const auto good = static_cast<uint32_t>(mesh.NearestPolygon(a, {1, 2, 1}, nearest));
  ASSERT_NE(good, 0u);
  EXPECT_EQ(mesh.FindPath(0, good, a, b, ours, 16), 0);
  EXPECT_EQ(mesh.FindPath(good, 0, a, b, ours, 16), 0);
  EXPECT_EQ(mesh.FindPath(good, 0xfffffffu, a, b, ours, 16), 0);
  EXPECT_EQ(mesh.FindPath(good, good, a, b, ours, 0), 0);
  EXPECT_EQ(mesh.FindPath(good, good, a, b, ours, 16), 1);
  EXPECT_EQ(ours[0], good);
}

}  // namespace
}  // namespace sneak::test
