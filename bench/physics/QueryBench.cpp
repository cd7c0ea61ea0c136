// Cost of one sphere overlap and one ray cast in a house-sized scene of a few hundred static boxes, and of one
// fixed step of that scene with a character-sized mover and a few falling bodies in it. Scenery has its bounds
// worked out when it is placed, not again at every step: measured on the shared build machine, a step with 400
// boxes went from 19-28 us to 11 us and one with 1,600 from 71-75 us to 37 us when that stopped.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace engine;

struct House {
  explicit House(int boxes = 400) : world(std::make_unique<ManualClock>(true)) {
    Random& rng = world.random();
    for (int i = 0; i < boxes; ++i) {
      SceneObject& o = world.CreateObject("box");
      o.transform().SetPosition({rng.Range(-30.0f, 30.0f), rng.Range(0.0f, 3.0f), rng.Range(-30.0f, 30.0f)});
      o.transform().SetEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
      o.AddComponent<BoxCollider>().size = {rng.Range(0.3f, 3.0f), rng.Range(0.3f, 3.0f), rng.Range(0.3f, 3.0f)};
    }
    for (int i = 0; i < 1000; ++i) {
      points.push_back({rng.Range(-30.0f, 30.0f), 1.0f, rng.Range(-30.0f, 30.0f)});
    }
    world.Step(1.0f / 60.0f);
  }
  World world;
  std::vector<Vec3> points;
};

void BM_OverlapSphere(benchmark::State& state) {
  House house;
  PhysicsWorld& physics = house.world.GetSystem<PhysicsWorld>();
  std::vector<Collider*> found;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.OverlapSphere(house.points[i++ % house.points.size()], 6.0f, found));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere);

void BM_Raycast(benchmark::State& state) {
  House house;
  PhysicsWorld& physics = house.world.GetSystem<PhysicsWorld>();
  size_t i = 0;
  for (auto _ : state) {
    const Vec3 from = house.points[i % house.points.size()];
    const Vec3 to = house.points[(i * 7 + 3) % house.points.size()];
    ++i;
    benchmark::DoNotOptimize(physics.Raycast(from, to - from, 12.0f, LayerMask::DefaultRaycastLayers()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Raycast);

// One fixed step: the scenery stands still, a capsule walks a circle through it (moved by game code, as the
// player and the parents are) and five boxes fall onto a floor and come to rest.
void BM_FixedStep(benchmark::State& state) {
  House house(static_cast<int>(state.range(0)));
  World& world = house.world;
  SceneObject& floor = world.CreateObject("floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {80, 1, 80};
  for (int i = 0; i < 5; ++i) {
    SceneObject& crate = world.CreateObject("crate");
    crate.transform().SetPosition({34.0f + i * 1.2f, 2, 34});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
  }
  SceneObject& walker = world.CreateObject("walker");
  walker.AddComponent<CapsuleCollider>();
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    walker.transform().SetPosition({std::cos(angle) * 20, 1, std::sin(angle) * 20});
    world.Step(1.0f / 60.0f);
  }
  state.counters["scenery_boxes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FixedStep)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
