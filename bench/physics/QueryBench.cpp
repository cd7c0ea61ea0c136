// Cost of one sphere overlap and one ray cast in a house-sized scene of a few hundred static boxes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
using namespace engine;

struct House {
  House() : world(std::make_unique<ManualClock>(true)) {
    Random& rng = world.random();
    for (int i = 0; i < 400; ++i) {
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

}  // namespace

BENCHMARK_MAIN();
