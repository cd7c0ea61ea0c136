// Cost of one frame of 5,000 particles flying at, and colliding with, a subdivided car-sized mesh.
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleColliders.h"
#include "engine/fx/ParticleSystem.h"
#if SNEAK_BENCH_PHYSICS
#include "engine/physics/MeshCollider.h"
#endif

using namespace engine;

namespace {

constexpr int kParticles = 5000;

struct Scene {
  World world{std::make_unique<ManualClock>(true), 42};
  ParticleSystem* spray = nullptr;

  // `divisions` splits every face of the 2 x 1.5 x 4 m box; `bounce` keeps the particles at the car;
  // `collider` gives the car a physics mesh collider too, so every particle also casts a physics ray.
  Scene(int divisions, bool bounce, bool collider) {
    SceneObject& car = world.CreateObject("Car");
    car.transform().SetPosition({0, 0, 4});
    car.AddComponent<MeshFilter>().mesh = meshes::SubdividedBox({2, 1.5f, 4}, divisions);
#if SNEAK_BENCH_PHYSICS
    if (collider) car.AddComponent<MeshCollider>();
#else
    (void)collider;
#endif
    SceneObject& nozzle = world.CreateObject("Spray");
    spray = &nozzle.AddComponent<ParticleSystem>();
    spray->playOnAwake = false;
    spray->maxParticles = kParticles;
    spray->startSpeed = 6;
    spray->startLifetime = 1000;
    spray->gravityModifier = 0.3f;
    spray->shape.angle = 20;
    spray->shape.radius = 0.1f;
    if (bounce) {
      spray->collision.bounce = 0.5f;
      spray->collision.lifetimeLoss = 0;
    }
    Refill();
    // Let the spray reach the car before measuring.
    for (int i = 0; i < 60; ++i) Frame();
  }
  void Refill() { spray->Emit(kParticles - spray->particleCount()); }
  void Frame() {
    world.Step(1.0f / 60);  // refreshes the colliders for the frame
    spray->Simulate(1.0f / 60);
    Refill();
  }
};

void BM_ParticlesHittingMesh(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
  for (auto _ : state) {
    scene.Frame();
    benchmark::DoNotOptimize(scene.spray->particleCount());
  }
  state.counters["triangles"] = static_cast<double>(6 * state.range(0) * state.range(0) * 2);
  state.counters["particles"] = kParticles;
}

}  // namespace

// Args: divisions per face; whether particles bounce and stay at the car (the costly case) or splash; whether the
// car also has a physics collider (only when the engine is built with physics).
BENCHMARK(BM_ParticlesHittingMesh)
    ->Args({4, 0, 0})
    ->Args({8, 0, 0})
    ->Args({8, 1, 0})
    ->Args({16, 1, 0})
#if SNEAK_BENCH_PHYSICS
    ->Args({8, 0, 1})
    ->Args({16, 1, 1})
#endif
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
