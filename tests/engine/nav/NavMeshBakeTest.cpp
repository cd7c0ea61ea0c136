/*
 * Bakes small levels and reads back what the last bake reported, to pin down when a navmesh is
 * reused from memory, read from the cache directory or built afresh. The key reported by a bake
 * ties these together: the same level gives the same key, and the key names the cache file.
 * Clear() drops the navmesh in memory, so a test calls it before a bake that has to go to the
 * disk. Later tests cover baking on scene load and path queries on the result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "NavFixture.h"
#include "engine/core/Scene.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class NavMeshBakeTest : public NavFixture {
 protected:
  size_t CacheFiles() const {
    size_t n = 0;
    // The fixture only names the directory, and iterating over a missing one would throw, so a
    // directory not yet made counts as zero files.
    if (!std::filesystem::exists(cacheDir_)) return 0;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir_)) n += e.path().extension() == ".navmesh";
    return n;
  }
};

TEST_F(NavMeshBakeTest, ASecondBakeOfTheSameLevelReadsTheCache) {
  AddLevel();
  ASSERT_NE(nav().Bake(), nullptr);
  // A copy, so the later bakes cannot change the key and polygon count compared below.
  const auto first = nav().lastBake();
  EXPECT_FALSE(first.fromCache);
  EXPECT_FALSE(first.reused);
  EXPECT_GT(first.polygons, 0);
  EXPECT_EQ(CacheFiles(), 1u);

  // Unchanged and still in memory: nothing to do.
  nav().Bake();
  EXPECT_TRUE(nav().lastBake().reused);

  // Forgotten in memory (a new run of the game): read from disk, the same navmesh.
  nav().Clear();
  ASSERT_NE(nav().Bake(), nullptr);
  EXPECT_TRUE(nav().lastBake().fromCache);
  EXPECT_EQ(nav().lastBake().key, first.key);
  EXPECT_EQ(nav().lastBake().polygons, first.polygons);

  // A different world with the same level finds it too.
  TestWorld other;
  auto& otherNav = other->GetSystem<engine::NavMeshSystem>();
  otherNav.SetCacheDirectory(cacheDir_);
  // The fixture's helpers build into its own world, so the level is repeated here by hand. Sizes
  // and positions must match AddLevel(), as a moved wall alone gives another key and would miss
  // the cache.
  engine::SceneObject& floor = other->CreateObject("Floor");
  floor.transform().SetLocalScale({2, 1, 2});
  auto& f = floor.AddComponent<engine::MeshFilter>();
  f.mesh = engine::meshes::Primitive(engine::PrimitiveType::Plane);
  f.isStatic = true;
  engine::SceneObject& wall = other->CreateObject("Wall");
  wall.transform().SetPosition({0, 1, 0});
  wall.transform().SetLocalScale({0.4f, 2, 12});
  auto& wf = wall.AddComponent<engine::MeshFilter>();
  wf.mesh = engine::meshes::Primitive(engine::PrimitiveType::Box);
  wf.isStatic = true;
  otherNav.Bake();
  EXPECT_TRUE(otherNav.lastBake().fromCache);
}

TEST_F(NavMeshBakeTest, ChangedGeometryOrSettingsBakeAfresh) {
  AddLevel();
  nav().Bake();
  const uint64_t key = nav().lastBake().key;
  const uint64_t generation = nav().generation();

  engine::SceneObject* wall = w->Find("Wall");
  wall->transform().SetPosition({1, 1, 0});
  nav().Bake();
  EXPECT_NE(nav().lastBake().key, key);
  EXPECT_FALSE(nav().lastBake().fromCache);
  EXPECT_GT(nav().generation(), generation);

  // Only the radius differs from the bake just before, so a fresh bake here is due to the settings
  // alone.
  engine::NavMeshBakeSettings wider = nav().settings();
  wider.agentRadius = 0.5f;
  nav().SetSettings(wider);
  nav().Bake();
  EXPECT_FALSE(nav().lastBake().fromCache);
  // One file for each distinct input: the first level, the moved wall and the wider agent. Older
  // files stay beside the new ones.
  EXPECT_EQ(CacheFiles(), 3u);

  // Objects that are not static, or inactive, are not walked on.
  const uint64_t before = nav().lastBake().key;
  // The table is static but inactive, the loose box active but not marked static: each fails one
  // condition, and the key must ignore both.
  AddStatic("Table", engine::PrimitiveType::Box, {5, 0.5f, 5}, {1, 1, 1}).SetActive(false);
  w->CreateObject("Loose").AddComponent<engine::MeshFilter>().mesh =
      engine::meshes::Primitive(engine::PrimitiveType::Box);
  nav().Bake();
  EXPECT_EQ(nav().lastBake().key, before);
}

TEST_F(NavMeshBakeTest, ADamagedCacheFileIsRebakedNotTrusted) {
  AddLevel();
  nav().Bake();
  const auto file = nav().cache().FileFor(nav().lastBake().key);
  const int polygons = nav().lastBake().polygons;
  const auto size = std::filesystem::file_size(file);
  struct Damage {
    const char* name;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"truncated", [&] { std::filesystem::resize_file(file, size / 2); }},
      {"flipped byte",
       [&] {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites one byte ten from the end and leaves the length as it was, so the file's
         // size alone cannot give the damage away.
         f.seekp(static_cast<std::streamoff>(size - 10));
         f.put('\x5a');
       }},
      {"empty", [&] { std::filesystem::resize_file(file, 0); }},
  };
  // Each round ends with a whole file again, which the next kind of damage then starts from.
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    d.apply();
    // Without this the bake would reuse the navmesh in memory and never open the damaged file.
    nav().Clear();
    ASSERT_NE(nav().Bake(), nullptr);
    EXPECT_FALSE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().lastBake().polygons, polygons);
    // And the rebake repaired the file.
    nav().Clear();
    nav().Bake();
    EXPECT_TRUE(nav().lastBake().fromCache);
  }
}

TEST_F(NavMeshBakeTest, ALoadedSceneIsBakedAndItsAgentsStandOnIt) {
  nav();  // the system exists before the load, as it does in the game
  w.AddScene("House", [](engine::Scene& scene) {
    engine::SceneObject& floor = scene.CreateObject("Floor");
    floor.transform().SetLocalScale({2, 1, 2});
    auto& f = floor.AddComponent<engine::MeshFilter>();
    f.mesh = engine::meshes::Primitive(engine::PrimitiveType::Plane);
    f.isStatic = true;
    // The agent comes first in the scene, before the floor it stands on has woken.
    engine::SceneObject& mother = scene.CreateObject("Mother");
    mother.transform().SetPosition({2, 0.7f, 3});
    mother.AddComponent<engine::NavMeshAgent>();
  });
  w.LoadNow("House");
  // The floor plane's two triangles are the whole input; the agent adds no geometry.
  EXPECT_EQ(nav().lastBake().triangles, 2u);
  EXPECT_GT(nav().lastBake().polygons, 0);
  auto* mother = w->Find("Mother")->GetComponent<engine::NavMeshAgent>();
  EXPECT_TRUE(mother->isOnNavMesh());
  EXPECT_NEAR(mother->transform().position().y, 0, 0.15f);
  EXPECT_TRUE(mother->SetDestination({-5, 0, -5}));
  EXPECT_TRUE(mother->hasPath());

  // Leaving for an empty scene leaves nothing to walk on.
  w.AddScene("Empty", [](engine::Scene&) {});
  w.LoadNow("Empty");
  EXPECT_EQ(nav().navMesh(), nullptr);
}

TEST_F(NavMeshBakeTest, PathQueriesGoAroundTheWall) {
  AddLevel();
  engine::NavMesh* mesh = nav().Bake();
  ASSERT_NE(mesh, nullptr);
  bool complete = false;
  const auto corners = mesh->CalculatePath({-4, 0, 0}, {4, 0, 0}, &complete);
  EXPECT_TRUE(complete);
  // A straight path would have two points, start and goal; a third means at least one turn.
  ASSERT_GE(corners.size(), 3u);
  // The wall reaches x = 0.2 and the agent keeps 0.3 clear, so corners beside it lie near 0.5;
  // 0.45 leaves room for voxel rounding.
  for (const Vec3& c : corners) EXPECT_TRUE(std::abs(c.x) > 0.45f || std::abs(c.z) > 6) << c.x << "," << c.z;
  ASSERT_TRUE(mesh->SamplePosition({3, 1, 3}, 1.5f).has_value());
  EXPECT_NEAR(mesh->SamplePosition({3, 1, 3}, 1.5f)->y, 0, 0.15f);
  // The floor ends at 10 m, far outside the 1.5 m search distance.
  EXPECT_FALSE(mesh->SamplePosition({30, 0, 30}, 1.5f).has_value());
}

}  // namespace
}  // namespace sneak::test
