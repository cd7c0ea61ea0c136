#include <gtest/gtest.h>

#include "engine/fx/VertexColors.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

TEST(VertexColors, AnInstanceIsPaintedAloneAndVerticesAreFoundInWorldUnits) {
  TestWorld tw;
  auto shared = meshes::SubdividedPlane({2, 2}, 2);  // vertices every metre from -1 to 1
  SceneObject& a = tw->CreateObject("A");
  auto& fa = a.AddComponent<MeshFilter>();
  fa.mesh = shared;
  SceneObject& b = tw->CreateObject("B");
  b.AddComponent<MeshFilter>().mesh = shared;

  auto own = vertexcolors::Instantiate(fa);
  ASSERT_NE(own, shared);
  vertexcolors::Fill(*own, Color::Black());
  vertexcolors::Ensure(*shared);
  EXPECT_EQ(shared->colors.size(), shared->vertices.size());
  EXPECT_EQ(shared->colors[0], Color::White()) << "the shared mesh is untouched";
  EXPECT_FLOAT_EQ(vertexcolors::MeanRed(*own), 0.0f);

  a.transform().SetPosition({10, 0, 0});
  a.transform().SetLocalScale({2, 2, 2});  // vertices now every 2 m, from x = 8 to 12
  std::vector<uint32_t> near;
  vertexcolors::FindNear(*own, a.transform(), {12, 0, 2}, 0.5f, near);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(vertexcolors::WorldVertex(*own, a.transform(), near[0]), Vec3(12, 0, 2));
  vertexcolors::FindNear(*own, a.transform(), {10, 0, 0}, 2.01f, near);
  EXPECT_EQ(near.size(), 5u);  // the centre and its four neighbours 2 m away
}

}  // namespace
