#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/VertexColors.h"
#include "engine/physics/BoxCollider.h"
#include "game/chores/CleanableObject.h"
#include "game/chores/ParticleCollision.h"
#include "game/chores/Trash.h"
#include "game/chores/TrashHandler.h"
#include "game/chores/WaterSprayBtn.h"
#include "support/TestWorld.h"

namespace sneak::test {
namespace {

using engine::Color;
using engine::Vec3;

class ChoresTest : public ::testing::Test {
 protected:
  // A dirty surface whose mesh has the given local vertices; Start has run.
  CleanableObject& Surface(std::vector<Vec3> vertices, Vec3 position, float scale) {
    engine::SceneObject& o = w->CreateObject("Car");
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(Vec3(scale));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = std::move(vertices);
    o.AddComponent<engine::MeshFilter>().mesh = mesh;
    CleanableObject& c = o.AddComponent<CleanableObject>();
    w.Step();
    return c;
  }
  static void Paint(CleanableObject& c, const std::vector<float>& cleanliness) {
    for (size_t i = 0; i < cleanliness.size(); ++i) {
      c.vertexColors[i] = Color{cleanliness[i], cleanliness[i], cleanliness[i], 1};
    }
  }

  TestWorld w;
};

// A hit cleans each vertex within 0.5 of it to at least 0.2 / distance, never making one dirtier; distances
// are in world units, the object's scale included.
TEST_F(ChoresTest, SprayHitCleansByDistance) {
  struct Vertex {
    float local;  // x in the mesh; the object sits at x = 5 with scale 2
    float before, after;
  };
  const std::vector<Vertex> table = {
      {0.0f, 0.3f, 1.0f},   // hit right on it: fully clean
      {0.1f, 0.3f, 1.0f},   // 0.2 away: fully clean
      {0.2f, 0.3f, 0.5f},   // 0.4 away: raised to 0.5
      {0.2f, 0.7f, 0.7f},   // 0.4 away but cleaner already: left alone
      {0.25f, 0.1f, 0.1f},  // 0.5 away: out of reach
      {-0.2f, 0.2f, 0.5f},  // the other side counts the same
  };
  std::vector<Vec3> vertices;
  std::vector<float> before;
  for (const Vertex& v : table) vertices.push_back({v.local, 0, 0}), before.push_back(v.before);
  CleanableObject& car = Surface(vertices, {5, 0, 0}, 2);
  car.minimumDirt = -1;  // never clean as a whole here
  ASSERT_EQ(car.vertexLength, static_cast<int>(table.size()));
  Paint(car, before);

  car.UpdateVertexColors({5, 0, 0});
  float dirt = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const Color c = car.vertexColors[i];
    EXPECT_NEAR(c.r, table[i].after, 1e-4f) << i;
    EXPECT_EQ(c.g, c.r);
    EXPECT_EQ(c.b, c.r);
    EXPECT_EQ(c.a, 1.0f);
    dirt += 1 - c.r;
  }
  EXPECT_EQ(car.mesh->colors, car.vertexColors);  // pushed to the mesh that is drawn
  EXPECT_NEAR(car.remainingDirt, dirt / static_cast<float>(table.size()), 1e-5f);
  EXPECT_FALSE(car.isCleaned);
}

TEST_F(ChoresTest, WithNoDirtAllowedTheCarIsCleanOnlyWhenEveryVertexIs) {
  CleanableObject& car = Surface({{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, 1);
  car.minimumDirt = 0;
  Paint(car, {0, 0});
  car.UpdateVertexColors({0, 0, 0});
  EXPECT_FLOAT_EQ(car.remainingDirt, 0.5f);
  EXPECT_FALSE(car.isCleaned);
  car.UpdateVertexColors({1.3f, 0, 0});  // 0.3 away: 0.67, not yet
  EXPECT_FALSE(car.isCleaned);
  car.UpdateVertexColors({1, 0, 0});
  EXPECT_TRUE(car.isCleaned);
  EXPECT_FLOAT_EQ(car.remainingDirt, 0);
  EXPECT_FALSE(car.gameObject().activeSelf());
  EXPECT_EQ(car.mesh->colors, std::vector<Color>(2, Color::White()));
}

TEST_F(ChoresTest, StartsDirtyAtRandomUpToTheMaximumRange) {
  for (float range : {0.5f, 3.0f}) {
    SCOPED_TRACE(range);
    engine::SceneObject& o = w->CreateObject("Car");
    o.AddComponent<engine::MeshFilter>().mesh = engine::meshes::SubdividedPlane({2, 2}, 8);
    CleanableObject& car = o.AddComponent<CleanableObject>();
    car.maximumRange = range;
    w.Step();
    ASSERT_GT(car.vertexLength, 50);
    EXPECT_NE(car.mesh, engine::meshes::SubdividedPlane({2, 2}, 8));  // its own copy
    float lowest = 1, highest = 0;
    for (const Color& c : car.vertexColors) lowest = std::min(lowest, c.r), highest = std::max(highest, c.r);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, std::min(range, 1.0f));
    if (range > 1) {
      EXPECT_EQ(highest, 1.0f);  // draws above 1 are clamped
    }
    // Mean cleanliness: a quarter, or 2/3 clamped clean plus 1/3 at a half.
    EXPECT_NEAR(car.remainingDirt, range > 1 ? 1.0f / 6 : 0.75f, 0.05f);
    EXPECT_EQ(car.remainingDirt, car.CalculateRemainingDirt());
  }
}

// A scene can only give a primitive; with subdivisions set the surface is split finely enough for the spray
// (a plane as a plane, a box as a box), and sized by the object's scale: a hit on the middle of one long side
// cleans there and nowhere near the ends.
struct SplitCase {
  const char* name;
  engine::PrimitiveType shape;
  Vec3 scale;
  Vec3 hit;
  size_t vertices;
};
class SplitTest : public ChoresTest, public ::testing::WithParamInterface<SplitCase> {};
TEST_P(SplitTest, PrimitiveIsSplitIntoAWashableGrid) {
  const SplitCase& c = GetParam();
  engine::SceneObject& o = w->CreateObject("Car");
  o.transform().SetLocalScale(c.scale);
  auto& filter = o.AddComponent<engine::MeshFilter>();
  filter.mesh = engine::meshes::Primitive(c.shape);
  CleanableObject& car = o.AddComponent<CleanableObject>();
  car.subdivisions = 8;
  car.maximumRange = 0;  // all filthy
  w.Step();
  ASSERT_EQ(car.vertexLength, static_cast<int>(c.vertices));
  EXPECT_EQ(filter.mesh, car.mesh);  // the split copy is what is drawn

  car.UpdateVertexColors(c.hit);
  int clean = 0, nearTheEnds = 0;
  for (int i = 0; i < car.vertexLength; ++i) {
    const Vec3 v = engine::vertexcolors::WorldVertex(*car.mesh, car.transform(), static_cast<size_t>(i));
    if (car.vertexColors[static_cast<size_t>(i)].r > 0) {
      ++clean;
      if (std::abs(v.z) > 1) ++nearTheEnds;
    }
  }
  EXPECT_GT(clean, 4);
  EXPECT_EQ(nearTheEnds, 0);
  EXPECT_FALSE(car.isCleaned);
}
INSTANTIATE_TEST_SUITE_P(Shapes, SplitTest,
                         ::testing::Values(SplitCase{"Box",
                                                     engine::PrimitiveType::Box,
                                                     {0.1f, 1, 4},
                                                     {-0.05f, 0, 0},
                                                     engine::meshes::SubdividedBox({1, 1, 1}, 8)->vertices.size()},
                                           SplitCase{"Plane", engine::PrimitiveType::Plane, {1, 1, 4}, {0, 0, 0}, 81}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The spray switch, the water hitting the car and the car coming clean, end to end.
TEST_F(ChoresTest, SprayWashesTheCarWhileSwitchedOn) {
  w->GetSystem<engine::AudioSystem>().UseSilentBackend();
  engine::SceneObject& carObject = w->CreateObject("WashCar");
  carObject.transform().SetPosition({0, 1, 0});
  carObject.AddComponent<engine::MeshFilter>().mesh = engine::meshes::SubdividedBox({2, 1, 1}, 6);
  carObject.AddComponent<engine::BoxCollider>().size = {2, 1, 1};
  CleanableObject& car = carObject.AddComponent<CleanableObject>();

  engine::SceneObject& nozzle = w->CreateObject("Spray");
  nozzle.transform().SetPosition({0, 1, -2});
  auto& water = nozzle.AddComponent<engine::ParticleSystem>();
  water.playOnAwake = false;
  water.rateOverTime = 200;
  water.startSpeed = 8;
  water.shape.angle = 15;
  water.shape.radius = 0.05f;
  water.maxParticles = 300;
  nozzle.AddComponent<ParticleCollision>();
  engine::SceneObject& parked = w->CreateObject("ParkedSpray");
  auto& inactiveWater = parked.AddComponent<engine::ParticleSystem>();
  inactiveWater.playOnAwake = false;
  parked.SetActive(false);

  engine::SceneObject& button = w->CreateObject("WashBtn");
  WaterSprayBtn& spray = button.AddComponent<WaterSprayBtn>();
  spray.waterParticles = {&water, &inactiveWater};
  auto& sound = button.AddComponent<engine::AudioSource>();
  sound.clip = engine::AudioClip::Silence("Spray", 1);
  sound.loop = true;
  spray.audioSource = &sound;
  engine::AssetReader reader("Mop.json");
  auto& mop = w->CreateObject("Mop").AddComponent<engine::Animator>();
  mop.SetController(engine::AnimatorController::Parse(
      engine::content::Json::parse(R"({"layers": [{"name": "Base", "states": [{"name": "Scrub"}]}]})"), "Mop", reader));
  spray.mopAnimator = &mop;

  w.RunFor(0.5);
  const float dirty = car.remainingDirt;
  // Only the face towards the nozzle gets wet: clean enough once a good part of it is.
  car.minimumDirt = dirty - 0.04f;
  EXPECT_FALSE(water.isPlaying());
  EXPECT_EQ(mop.speed, 0);

  spray.SprayOnOff();
  w.Step();
  EXPECT_TRUE(water.isPlaying());
  EXPECT_FALSE(inactiveWater.isPlaying());  // a parked nozzle stays off
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_EQ(mop.speed, 1);
  w.RunFor(1);
  EXPECT_LT(car.remainingDirt, dirty);

  spray.SprayOnOff();
  w.Step();
  EXPECT_FALSE(water.isPlaying());
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_EQ(mop.speed, 0);
  w.RunFor(1);  // the last drops land
  const float paused = car.remainingDirt;
  w.RunFor(1);
  EXPECT_EQ(car.remainingDirt, paused);

  spray.SprayOnOff();
  ASSERT_TRUE([&] {
    for (int i = 0; i < 60 * 20 && !car.isCleaned; ++i) w.Step();
    return car.isCleaned;
  }());
  EXPECT_FALSE(carObject.activeSelf());
}

TEST_F(ChoresTest, TrashChoreIsDoneWhenEveryPieceIsInTheBin) {
  TrashHandler& handler = w->CreateObject("Trash").AddComponent<TrashHandler>();
  EXPECT_TRUE(handler.CheckTrashPicked());  // nothing to pick

  engine::SceneObject& bin = w->CreateObject("Bin");
  bin.transform().SetPosition({3, 0, 3});
  std::vector<Trash*> pieces;
  for (int i = 0; i < 3; ++i) {
    Trash& piece = w->CreateObject("Piece").AddComponent<Trash>();
    piece.transform().SetPosition({static_cast<float>(i), 0, 0});
    piece.MyDustbin = &bin;
    handler.trashes.emplace_back(&piece);
    pieces.push_back(&piece);
  }
  EXPECT_FALSE(handler.CheckTrashPicked());
  pieces[0]->PickMe();
  EXPECT_TRUE(pieces[0]->isPicked);
  pieces[2]->PickMe();
  EXPECT_FALSE(handler.CheckTrashPicked());
  w.RunFor(0.6);
  for (Trash* picked : {pieces[0], pieces[2]}) {
    EXPECT_LT(glm::length(picked->transform().position() - bin.transform().position()), 1e-3f);
    EXPECT_LT(glm::length(picked->transform().localScale()), 1e-3f);
  }
  // A piece gone from the garden cannot hold the chore up.
  w->Destroy(&pieces[1]->gameObject());
  w.Step();
  EXPECT_TRUE(handler.CheckTrashPicked());
}

}  // namespace
}  // namespace sneak::test
