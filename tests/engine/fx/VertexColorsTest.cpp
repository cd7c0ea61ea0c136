#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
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

namespace {

// The car wash end to end: a spray's drops land on a dirty subdivided car, and the car paints the vertices
// near each intersection point clean, the way the washing chore does.
class Paintable : public Component {
  SNEAK_COMPONENT(Paintable)
 public:
  std::shared_ptr<Mesh> mesh;
  void Awake() override {
    mesh = vertexcolors::Instantiate(*GetComponent<MeshFilter>());
    vertexcolors::Fill(*mesh, Color::Black());
  }
  void OnParticleCollision(SceneObject& spray) override {
    auto* ps = spray.GetComponent<ParticleSystem>();
    ps->GetCollisionEvents(gameObject(), events);
    std::vector<uint32_t> near;
    for (const auto& e : events) {
      vertexcolors::FindNear(*mesh, transform(), e.intersection, 0.3f, near);
      for (uint32_t i : near) mesh->colors[i] = Color::White();
    }
  }
  std::vector<ParticleCollisionEvent> events;
};

TEST(VertexColors, SprayedDropsCleanTheVerticesWhereTheyLand) {
  TestWorld tw;
  SceneObject& car = tw->CreateObject("Car");
  car.transform().SetPosition({0, 0, 5});
  car.AddComponent<MeshFilter>().mesh = meshes::SubdividedBox({2, 2, 2}, 8);  // near face at z = 4
  auto& paint = car.AddComponent<Paintable>();
  auto& spray = tw->CreateObject("Spray").AddComponent<ParticleSystem>();
  spray.playOnAwake = false;
  spray.shape.enabled = false;
  spray.startSpeed = 8;
  spray.Emit(1);
  tw.RunFor(1.0);

  int clean = 0;
  for (size_t i = 0; i < paint.mesh->vertices.size(); ++i) {
    if (paint.mesh->colors[i].r == 1) {
      ++clean;
      const Vec3 w = vertexcolors::WorldVertex(*paint.mesh, car.transform(), i);
      EXPECT_LT(glm::length(w - Vec3(0, 0, 4)), 0.3f);
    }
  }
  EXPECT_GT(clean, 0);
  EXPECT_GT(vertexcolors::MeanRed(*paint.mesh), 0.0f);
  EXPECT_LT(vertexcolors::MeanRed(*paint.mesh), 0.1f) << "only around the one drop";
}

}  // namespace
