// The frame loop with 10,000 objects that each have one component with an Update, plus 1,000 suspended routines
// and 1,000 suspended tasks. Reports nanoseconds per component per frame (target: at most 20), and the same loop
// with no routines or tasks waiting, to show that sleeping ones cost nothing until they are due.
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
using namespace engine;

class Spinner : public Component {
  SNEAK_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }

  Routine Sleep() { co_await WaitForSeconds{1e6f}; }
  Task<> Nap() { co_await Delay{1e9}; }
};

void FrameLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const bool withWaiters = state.range(1) != 0;
  World world(std::make_unique<ManualClock>(true));
  std::vector<Spinner*> spinners;
  for (int i = 0; i < objects; ++i) spinners.push_back(&world.CreateObject("o").AddComponent<Spinner>());
  if (withWaiters) {
    for (int i = 0; i < 1000; ++i) {
      spinners[static_cast<size_t>(i)]->StartRoutine(spinners[static_cast<size_t>(i)]->Sleep());
      spinners[static_cast<size_t>(i)]->Nap();
    }
  }
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  // Seconds per component per frame; printed with an SI prefix (n = nanoseconds).
  state.counters["per_component"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["waiting_routines"] = static_cast<double>(world.routines().Count());
  state.counters["waiting_tasks"] = static_cast<double>(world.tasks().Count());
}
BENCHMARK(FrameLoop)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
