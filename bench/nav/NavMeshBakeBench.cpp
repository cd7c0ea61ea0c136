// Baking the navmesh of a generated 40 x 30 m house (12 rooms with doors and furniture), cold and from the disk
// cache. Targets: at most 200 ms cold, at most 5 ms from the cache. Both include gathering the static meshes
// from the scene and hashing them, as a scene load does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HouseLayout.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

std::filesystem::path TempCache() {
  return std::filesystem::temp_directory_path() / ("sneak-bench-navmesh-" + std::to_string(::getpid()));
}

void NavMeshBakeCold(benchmark::State& state) {
  engine::World world(std::make_unique<engine::ManualClock>(true));
  bench::BuildHouse(world);
  auto& nav = world.GetSystem<engine::NavMeshSystem>();
  nav.SetCacheDirectory({});  // no cache: every bake rasterises the house
  for (auto _ : state) {
    nav.Clear();
    benchmark::DoNotOptimize(nav.Bake());
  }
  state.counters["triangles"] = static_cast<double>(nav.lastBake().triangles);
  state.counters["polygons"] = nav.lastBake().polygons;
}
BENCHMARK(NavMeshBakeCold)->Unit(benchmark::kMillisecond);

void NavMeshBakeFromCache(benchmark::State& state) {
  engine::World world(std::make_unique<engine::ManualClock>(true));
  bench::BuildHouse(world);
  auto& nav = world.GetSystem<engine::NavMeshSystem>();
  const auto dir = TempCache();
  nav.SetCacheDirectory(dir);
  nav.Bake();
  for (auto _ : state) {
    nav.Clear();
    benchmark::DoNotOptimize(nav.Bake());
    if (!nav.lastBake().fromCache) state.SkipWithError("the second bake did not come from the cache");
  }
  state.counters["bytes"] = static_cast<double>(nav.navMesh()->data().size());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(NavMeshBakeFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
