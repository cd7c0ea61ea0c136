// 100 and 1,000 guards in the generated house, each chasing a target that walks circles in some room: every
// frame the guard sets its agent's destination to the target (the parents' chase step). Reports the cost of one
// 60 Hz frame and, at the end, the ratio cost(1,000) / cost(100) (target: at most 12, i.e. linear growth).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "HouseLayout.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

using namespace engine;

// Walks a circle of 3 m around the middle of a room.
class CircleWalker : public Component {
  SNEAK_COMPONENT(CircleWalker)
 public:
  Vec3 centre{0};
  float phase = 0;
  void Update() override {
    phase += world().time().deltaTime() * 0.5f;
    transform().SetPosition(centre + Vec3(std::cos(phase) * 3, 0, std::sin(phase) * 3));
  }
};

class Guard : public Component {
  SNEAK_COMPONENT(Guard)
 public:
  NavMeshAgent* agent = nullptr;
  Transform* target = nullptr;
  void Update() override { agent->SetDestination(target->position()); }
};

std::map<int64_t, double> g_nsPerFrame;

void Guards(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world(std::make_unique<ManualClock>(true));
  bench::BuildHouse(world);
  auto& nav = world.GetSystem<NavMeshSystem>();
  nav.SetCacheDirectory({});
  nav.Bake();
  Random rng(42);
  for (int i = 0; i < count; ++i) {
    SceneObject& target = world.CreateObject("Target");
    auto& walker = target.AddComponent<CircleWalker>();
    walker.centre = bench::RoomCentre(i % bench::kRoomsX, (i / bench::kRoomsX) % bench::kRoomsZ);
    walker.phase = rng.Range(0.0f, 6.28f);
    SceneObject& guard = world.CreateObject("Guard");
    guard.transform().SetPosition(bench::RoomCentre(rng.Range(0, bench::kRoomsX), rng.Range(0, bench::kRoomsZ)) +
                                  Vec3(rng.Range(-2.0f, 2.0f), 0, rng.Range(-2.0f, 2.0f)));
    auto& g = guard.AddComponent<Guard>();
    g.agent = &guard.AddComponent<NavMeshAgent>();
    g.target = &target.transform();
  }
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);  // everyone under way
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    ++frames;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  g_nsPerFrame[count] = ns / static_cast<double>(frames);
  state.counters["per_guard"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The same 10 s of play for both sizes, so both measure the same mix of walking and chasing.
BENCHMARK(Guards)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_nsPerFrame.count(100) && g_nsPerFrame.count(1000)) {
    std::printf("cost(1000) / cost(100) = %.2f (target: at most 12)\n", g_nsPerFrame[1000] / g_nsPerFrame[100]);
  }
  return 0;
}
