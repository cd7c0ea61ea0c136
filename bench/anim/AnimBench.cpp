// A house full of animated characters: 500 animators running the Father's controller (bools changing every half
// second, the TV blend, cross-fades and walk clips), and 500 clip players looping a walk. Reports the cost per
// animator and per clip player per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
using namespace engine;

SceneObject& MakeCharacter(World& world) {
  SceneObject& o = world.CreateObject("Parent");
  o.CreateChild("Body").AddComponent<MeshFilter>();
  return o;
}

void Animators(benchmark::State& state) {
  // Set before the controller is requested below, so that the lookup uses this directory.
  anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  const int count = static_cast<int>(state.range(0));
  World world(std::make_unique<ManualClock>(true));
  auto controller = anim_assets::Controller("Father");
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    auto& a = MakeCharacter(world).AddComponent<Animator>();
    a.SetController(controller);
    // Spreads the blend value from 0.2 to 0.599 so the animators do not all share one pose;
    // animator 400 starts again at 0.2.
    a.SetFloat("WatchTV", 0.2f + 0.001f * static_cast<float>(i % 400));
    animators.push_back(&a);
  }
  int frame = 0;
  for (auto _ : state) {
    // 30 steps of 1/60 s make the half second. The phase becomes 1 at frame 30, 2 at 60, 3 at 90
    // and 0 at 120.
    if (++frame % 30 == 0) {
      const int phase = (frame / 30) % 4;
      for (Animator* a : animators) {
        // Walk stays on through phases 1 and 2, Run joins it in phase 2, and Yelling has phase 3
        // to itself. The triggers fire once on entering their phase.
        a->SetBool("Walk", phase == 1 || phase == 2);
        a->SetBool("Run", phase == 2);
        a->SetBool("Yelling", phase == 3);
        if (phase == 0) a->SetTrigger("CanWatch");
        if (phase == 1) a->SetTrigger("GoNormal");
      }
    }
    world.Step(1.0f / 60);
  }
  // The inverted rate is time divided by animators times frames: 500 animators at 1 ms a frame
  // give 2 microseconds each. The parameter changes are inside the timed loop and count too.
  state.counters["per_animator"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Animators)->Arg(500)->Unit(benchmark::kMicrosecond);

void ClipPlayers(benchmark::State& state) {
  anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  const int count = static_cast<int>(state.range(0));
  World world(std::make_unique<ManualClock>(true));
  auto walk = anim_assets::Clip("Common/Walk");
  for (int i = 0; i < count; ++i) {
    auto& a = MakeCharacter(world).AddComponent<Animation>();
    a.AddClip(walk);
    a.Play("Walk");
  }
  // Nothing changes between frames here, so the loop times the world's step alone.
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["per_player"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ClipPlayers)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
