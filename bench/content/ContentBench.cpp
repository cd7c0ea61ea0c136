// The preference store's per-frame commit against committing every write, and loading a large scene.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

fs::path TempDir(const char* what) {
  fs::path dir = fs::temp_directory_path() / (std::string("sneak-bench-") + what + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Seconds per write when every write is committed on its own, measured on a few hundred writes.
double SecondsPerSeparateCommit(engine::PrefStore& store) {
  constexpr int kWrites = 200;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWrites; ++i) {
    store.SetInt("PlayerCoins", i);
    store.Commit();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kWrites;
}

// The coin counter counts 10,000 coins up one at a time within one frame; the frame's end commits once.
void BM_PrefsTenThousandWritesOneCommit(benchmark::State& state) {
  constexpr int kWrites = 10000;
  fs::path dir = TempDir("prefs");
  double perFrame = 0;
  int frames = 0;
  {
    engine::PrefStore store(dir);
    double separate = SecondsPerSeparateCommit(store);
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kWrites; ++i) store.SetInt("PlayerCoins", store.GetInt("PlayerCoins") + 1);
      store.Commit();
      perFrame += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++frames;
    }
    double frameSeconds = perFrame / frames;
    state.counters["frame_ms"] = frameSeconds * 1e3;
    state.counters["target_ms"] = 5;
    state.counters["separate_commits_ms"] = separate * kWrites * 1e3;
    state.counters["ratio"] = separate * kWrites / frameSeconds;
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsTenThousandWritesOneCommit)->Unit(benchmark::kMillisecond)->Iterations(20);

class BenchPart : public engine::Component {
  SNEAK_COMPONENT(BenchPart)
 public:
  float speed = 0;
  int count = 0;
  engine::Vec3 offset{0, 0, 0};
  std::string label;
  engine::SceneObject* target = nullptr;
};
SNEAK_REFLECT(BenchPart, [](auto& r) {
  r.Field("speed", &BenchPart::speed);
  r.Field("count", &BenchPart::count);
  r.Field("offset", &BenchPart::offset);
  r.Field("label", &BenchPart::label);
  r.Field("target", &BenchPart::target);
});

// 2,000 objects with 5 components each, every component with its fields set and a reference.
fs::path WriteBigScene() {
  fs::path root = TempDir("scene");
  fs::create_directories(root / "scenes");
  engine::content::Json objects = engine::content::Json::array();
  for (int i = 0; i < 2000; ++i) {
    engine::content::Json components = engine::content::Json::array();
    for (int c = 0; c < 5; ++c) {
      components.push_back({{"type", "BenchPart"},
                            {"fields",
                             {{"speed", 1.5 * c},
                              {"count", i},
                              {"offset", {i, c, 0}},
                              {"label", "part"},
                              {"target", {{"ref", (i + 1) % 2000}}}}}});
    }
    objects.push_back({{"id", i},
                       {"name", "Object" + std::to_string(i)},
                       {"transform", {{"position", {i, 0, 0}}, {"rotation", {0, 90, 0}}}},
                       {"components", components}});
  }
  std::ofstream(root / "scenes" / "Big.json") << engine::content::Json{{"objects", objects}}.dump();
  return root;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One load of the scene into `scene`: wall and CPU seconds.
std::pair<double, double> Load(engine::Scene& scene) {
  auto start = std::chrono::steady_clock::now();
  double cpuStart = CpuSeconds();
  engine::content::BuildScene(scene);
  double cpu = CpuSeconds() - cpuStart;
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpu};
}

// Reports wall time and the process's CPU time of a warm load (the first load of the process, which also grows
// the heap and the parser's buffers, is shown on its own): on a busy machine CPU time is the fairer figure,
// loading being single-threaded, and the fastest load shows what the loader costs when nothing else takes the
// machine. The JSON parse alone (simdjson's, into the document the loader walks) is shown beside it; the label says
// whether the mean warm load is within the target.
void BM_LoadSceneTwoThousandObjects(benchmark::State& state) {
  constexpr double kTargetMs = 30;
  fs::path root = WriteBigScene();
  engine::content::SetContentDir(root);
  engine::World world(std::make_unique<engine::ManualClock>());
  std::ifstream in(root / "scenes" / "Big.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::content::JsonText parsed;  // kept between parses, as the loader keeps its own
  double firstCpu = 0;
  {
    engine::Scene scene(world, "Big", 0);
    firstCpu = Load(scene).second;
    scene.DestroyAll();
  }
  double wall = 0, cpu = 0, parseCpu = 0, bestCpu = 1e9;
  int loads = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<engine::Scene>(world, "Big", 0);
    auto [loadWall, loadCpu] = Load(*scene);
    state.PauseTiming();
    scene->DestroyAll();
    scene.reset();
    wall += loadWall;
    cpu += loadCpu;
    bestCpu = std::min(bestCpu, loadCpu);
    double parseStart = CpuSeconds();
    {
      std::vector<engine::content::ContentIssue> issues;
      engine::content::ParseText(text, false, "Big.json", parsed, issues);
    }
    parseCpu += CpuSeconds() - parseStart;
    state.ResumeTiming();
    ++loads;
  }
  double meanCpuMs = cpu / loads * 1e3;
  state.counters["load_ms"] = wall / loads * 1e3;
  state.counters["load_cpu_ms"] = meanCpuMs;
  state.counters["load_best_cpu_ms"] = bestCpu * 1e3;
  state.counters["first_load_cpu_ms"] = firstCpu * 1e3;
  state.counters["json_parse_cpu_ms"] = parseCpu / loads * 1e3;
  state.counters["target_ms"] = kTargetMs;
  state.SetLabel(meanCpuMs <= kTargetMs ? "load within the 30 ms target" : "load OVER the 30 ms target");
  fs::remove_all(root);
}
BENCHMARK(BM_LoadSceneTwoThousandObjects)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
