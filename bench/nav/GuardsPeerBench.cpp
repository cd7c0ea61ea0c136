// The guard workload side by side with the same workload on Godot 3.2 (the peer's project: a folder holding
// project.godot and main.gd; $SNEAK_GODOT_PEER, else the folder configured at build time). N guards on a
// 100 x 100 floor with 20 walls; five times a second each guard does a radius-10 sphere overlap for the target
// and, when it finds it, a ray towards it that walls block, and asks for a path towards the target, which circles
// at radius 30; between the asks it walks its path at 3.5 m/s. 60 Hz, frames 0-9 warm up, 600 frames timed.
// The comparison runs the workload as the peer's project sets it: the navmesh is the floor alone (the walls only
// block rays) and the guards only move (the peer's script adds to their translation). Beside it, in columns of
// their own, the harder workloads of a level: the walls carved into the navmesh, so that the paths bend round
// them, and on that navmesh the guards turning to face where they walk, as the parents do.
// Prints microseconds per frame for both engines at 100 and 1,000 guards, how many times cheaper this engine is
// (target: at least 8 at both sizes) and this engine's cost(1000) / cost(100) (target: at most 11).
// Without `godot3-server` (scripts/install-deps.sh installs it) the peer's column says why it is missing.
// Instructions this engine spends on the timed frames with the walls carved (callgrind, World::Step only, the three
// repetitions):
// 1,000 guards 5.77G and 100 guards 569M before the corners came from the navmesh's portal table and the
// guards' shared questions (the target's polygon, the walk of their corridors' ends) were remembered; 3.85G
// and 385M after. Then, step by step at 100 guards (1,000 where measured): the path search over the navmesh's own
// polygon table 342M (3.41G); a root's pose read without its matrix 323M (3.22G); polygons told by their
// reference's bits, a moved target's height from a level polygon and no arc cosine for a finished turn 312M; the
// funnel reading its portals in place 305M; the corridor end's merge sifted 302M; a polygon's outline answering
// steps well inside it from the last point found inside 290M (2.90G); the leg to the first corner worked out once a
// frame 292M (2.92G; a few more instructions, one square root and three divisions fewer on the way, and faster); a
// chase's end put on its last polygon's surface without a walk 290M; the open list keeping the costs beside the
// nodes 287M; the funnel's ends and a polygon's height read from the tile in place 283M (2.83G). Measured the same
// way, side by side on one machine, the frame went from 22-24 us to 17-18 us at 100 guards and from 230-245 us to
// 175-190 us at 1,000. Next, measured again from 282M (2.82G): one sphere and query object kept for every
// overlap instead of built at each, and the colliders brought up to date after a step only when the step moved a
// body, 275M (2.79G). The guards walking without turning, as the peer's: 232M (2.32G).
// Then, of the guards walking as the peer's: a component's transform read without a call, a step well inside a level
// polygon answered in place and the agent's per-frame state kept beside it (its corners and outline in the agent,
// the corridor read only when the agent leaves a polygon) 225M (2.26G), with 57% fewer data misses of a simulated
// 1 MB cache at 1,000 guards (callgrind). The workload as the peer's project sets it (the floor alone in the navmesh),
// counted the same way: 160M at 100 guards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

#ifndef SNEAK_GODOT_PEER_DIR
#define SNEAK_GODOT_PEER_DIR ""
#endif

namespace {

using namespace engine;

constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kWarmupFrames = 10;
constexpr int kTimedFrames = 600;
constexpr int kRepetitions = 5;  // of each of this engine's workloads in the benchmark library
// Rounds of the side-by-side comparison. This machine's speed moves between states a half apart that last for
// seconds: a run of 100 guards (a few milliseconds) falls wholly in one, so with five rounds all of them sometimes
// fell in slow spells; nine make that rare. Both engines get the same rounds.
constexpr int kRounds = 9;

// The target circles the middle of the floor, moved once per frame as the peer moves it.
class CirclingTarget : public Component {
  SNEAK_COMPONENT(CirclingTarget)
 public:
  int frame = 0;
  void FixedUpdate() override {
    const float a = static_cast<float>(frame++) * 0.01f;
    transform().SetPosition({std::cos(a) * 30, 0.9f, std::sin(a) * 30});
  }
};

class PeerGuard : public Component {
  SNEAK_COMPONENT(PeerGuard)
 public:
  NavMeshAgent* agent = nullptr;
  Transform* target = nullptr;
  PhysicsWorld* physics = nullptr;
  float timer = 0;
  int rays = 0;

  void FixedUpdate() override {
    timer -= world().time().fixedDeltaTime();
    if (timer > 0) return;
    timer += 0.2f;
    const Vec3 eye = transform().position() + Vec3(0, 1.6f, 0);
    if (physics->OverlapSphere(eye, 10, nearby_, LayerMask::Layer(kTargetLayer)) > 0) {
      const Vec3 to = target->position() - eye;
      const Ray ray(eye, to);
      RaycastHit hit;
      physics->Raycast(ray, glm::length(to), hit, LayerMask::Layer(kWallLayer));
      ++rays;
    }
    agent->SetDestination(target->position());
  }

 private:
  std::vector<Collider*> nearby_;
};

// A box of the level: `baked` ones are part of the navmesh's geometry (a floor to walk on, a wall carved out of it),
// `solid` ones block rays.
SceneObject& Box(World& world, Vec3 centre, Vec3 size, bool baked, bool solid) {
  SceneObject& o = world.CreateObject("Box");
  o.transform().SetPosition(centre);
  o.transform().SetLocalScale(size);
  auto& f = o.AddComponent<MeshFilter>();
  f.mesh = meshes::Primitive(PrimitiveType::Box);
  f.isStatic = baked;
  if (solid) {
    o.SetLayer(kWallLayer);
    o.AddComponent<BoxCollider>();
  }
  return o;
}

enum class Workload {
  AsThePeers,          // the navmesh is the floor alone and the guards only move
  WallsCarved,         // the walls are carved into the navmesh: the paths bend round them
  WallsCarvedTurning,  // and the guards turn to face where they walk
};

// Microseconds per frame of this engine, best of the benchmark's repetitions, by guard count.
std::map<Workload, std::map<int64_t, double>> g_ours;

// The workload's world, baked and warmed up, ready for the timed frames.
struct GuardWorld {
  World world{std::make_unique<ManualClock>(true)};

  GuardWorld(int count, Workload workload) {
    auto& physics = world.GetSystem<PhysicsWorld>();
    const bool carved = workload != Workload::AsThePeers;
    // The floor: baked, not a collider (as the peer's).
    Box(world, {0, -0.1f, 0}, {100, 0.2f, 100}, true, false);
    for (int i = 0; i < 20; ++i) {
      Box(world, {-45.0f + i * 5, 1.5f, (i % 3) * 10.0f - 10}, {0.4f, 3, 8}, carved, true);
    }
    SceneObject& target = world.CreateObject("Target");
    target.SetLayer(kTargetLayer);
    auto& capsule = target.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    target.AddComponent<CirclingTarget>();
    auto& nav = world.GetSystem<NavMeshSystem>();
    nav.SetCacheDirectory({});
    NavMeshBakeSettings settings;
    settings.cellSize = 0.2f;  // a 100 m floor
    nav.SetSettings(settings);
    nav.Bake();
    for (int i = 0; i < count; ++i) {
      SceneObject& guard = world.CreateObject("Guard");
      guard.transform().SetPosition({-45.0f + (i % 30) * 3.0f, 0, -45.0f + static_cast<float>((i / 30) * 3 % 90)});
      auto& agent = guard.AddComponent<NavMeshAgent>();
      agent.speed = 3.5f;
      agent.acceleration = 1000;  // the peer's guards walk at full speed at once and stop dead
      agent.autoBraking = false;
      agent.updateRotation = workload == Workload::WallsCarvedTurning;  // the peer's guards only move
      auto& g = guard.AddComponent<PeerGuard>();
      g.agent = &agent;
      g.target = &target.transform();
      g.physics = &physics;
      g.timer = static_cast<float>(i % 12) / 60.0f;
    }
    world.time().SetFixedDeltaTime(1.0f / 60);
    for (int i = 0; i < kWarmupFrames; ++i) world.Step(1.0f / 60);
  }

  int Rays() {
    int rays = 0;
    for (PeerGuard* g : world.FindObjectsOfType<PeerGuard>()) rays += g->rays;
    return rays;
  }
};

void KeepBest(std::map<int64_t, double>& results, int64_t count, double perFrame) {
  double& best = results[count];
  best = best == 0 ? perFrame : std::min(best, perFrame);
}

void RunGuards(benchmark::State& state, Workload workload) {
  const int count = static_cast<int>(state.range(0));
  GuardWorld guards(count, workload);
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    guards.world.Step(1.0f / 60);
    ++frames;
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double perFrame = us / static_cast<double>(frames);
  KeepBest(g_ours[workload], count, perFrame);
  state.counters["us_per_frame"] = perFrame;
  state.counters["rays"] = guards.Rays();
}

// One run of this engine's guards as the peer's, outside the benchmark library, for the side-by-side comparison.
double TimeGuards(int count) {
  GuardWorld guards(count, Workload::AsThePeers);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedFrames; ++i) guards.world.Step(1.0f / 60);
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  return us / kTimedFrames;
}
void Guards(benchmark::State& state) { RunGuards(state, Workload::AsThePeers); }
void GuardsWallsCarved(benchmark::State& state) { RunGuards(state, Workload::WallsCarved); }
void GuardsWallsCarvedTurning(benchmark::State& state) { RunGuards(state, Workload::WallsCarvedTurning); }
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Iterations(kTimedFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}
BENCHMARK(Guards)->Apply(Sizes);
BENCHMARK(GuardsWallsCarved)->Apply(Sizes);
BENCHMARK(GuardsWallsCarvedTurning)->Apply(Sizes);

std::string PeerDir() {
  if (const char* dir = std::getenv("SNEAK_GODOT_PEER"); dir && *dir) return dir;
  return SNEAK_GODOT_PEER_DIR;
}

bool HaveGodot() { return std::system("command -v godot3-server >/dev/null 2>&1") == 0; }

// The peer's microseconds per frame, or why there is none.
std::optional<double> RunPeer(int guards, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path source = PeerDir();
  if (source.empty() || !fs::exists(source / "project.godot")) {
    why = "no peer project (set SNEAK_GODOT_PEER to the godot-guards folder)";
    return std::nullopt;
  }
  if (!HaveGodot()) {
    why = "godot3-server is not installed (scripts/install-deps.sh installs it)";
    return std::nullopt;
  }
  // The peer's folder may be read-only; Godot writes its import cache beside the project, so it runs from a copy.
  char scratch[] = "/tmp/sneak-godot-guards-XXXXXX";
  if (!mkdtemp(scratch)) {
    why = "cannot make a scratch folder";
    return std::nullopt;
  }
  const fs::path copy = fs::path(scratch) / "godot-guards";
  std::error_code ec;
  fs::copy(source, copy, fs::copy_options::recursive, ec);
  for (const auto& entry : fs::recursive_directory_iterator(copy, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  const std::string command = "HOME=" + std::string(scratch) + " godot3-server --path '" + copy.string() +
                              "' --fixed-fps 60 -- --guards=" + std::to_string(guards) + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
  }
  fs::remove_all(scratch, ec);
  std::smatch m;
  if (!std::regex_search(out, m, std::regex(R"(us_per_frame=([0-9.]+))"))) {
    why = "the peer printed no us_per_frame";
    return std::nullopt;
  }
  return std::stod(m[1]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The comparison is taken in rounds, each timing this engine and the peer at every size in turn, so that all the
  // figures are the best of the same minutes: on a shared machine the slower runs measure the neighbours, and a busy
  // spell slows every figure instead of one.
  std::vector<int64_t> sizes;
  for (const auto& entry : g_ours[Workload::AsThePeers]) sizes.push_back(entry.first);
  std::map<int64_t, double> ours, peer;
  std::map<int64_t, std::string> why;  // why the peer's figure is missing
  for (int round = 0; round < kRounds; ++round) {
    // This engine's sizes one right after the other (their ratio is a target), then the peer's.
    for (const int64_t guards : sizes) KeepBest(ours, guards, TimeGuards(static_cast<int>(guards)));
    for (const int64_t guards : sizes) {
      if (why.count(guards)) continue;
      std::string reason;
      if (const std::optional<double> once = RunPeer(static_cast<int>(guards), reason)) {
        KeepBest(peer, guards, *once);
      } else {
        why[guards] = reason;
      }
    }
  }
  std::printf("\nGuard workload, microseconds per 60 Hz frame (%d timed frames; best of %d rounds taking turns):\n",
              kTimedFrames, kRounds);
  std::printf("%8s %10s %10s %14s %22s %22s\n", "guards", "sneakout", "godot 3.2", "times cheaper",
              "walls carved (cheaper)", "and turning (cheaper)");
  // The harder workloads do more than the peer's, so they are shown beside the comparison (from the benchmark's own
  // repetitions above), with how many times cheaper they still are.
  auto beside = [&](Workload workload, int64_t guards, const double* theirs) {
    std::string cell = "-";
    if (const auto t = g_ours[workload].find(guards); t != g_ours[workload].end()) {
      char text[64];
      if (theirs) {
        std::snprintf(text, sizeof text, "%.1f (%.1f)", t->second, *theirs / t->second);
      } else {
        std::snprintf(text, sizeof text, "%.1f", t->second);
      }
      cell = text;
    }
    return cell;
  };
  for (const int64_t guards : sizes) {
    const double mine = ours[guards];
    const auto found = peer.find(guards);
    const double* theirs = found != peer.end() ? &found->second : nullptr;
    const std::string carved = beside(Workload::WallsCarved, guards, theirs);
    const std::string turning = beside(Workload::WallsCarvedTurning, guards, theirs);
    if (theirs) {
      std::printf("%8lld %10.1f %10.1f %14.1f %22s %22s  (target: at least 8)\n", static_cast<long long>(guards), mine,
                  *theirs, *theirs / mine, carved.c_str(), turning.c_str());
    } else {
      std::printf("%8lld %10.1f %10s %14s %22s %22s  peer skipped: %s\n", static_cast<long long>(guards), mine, "-",
                  "-", carved.c_str(), turning.c_str(), why[guards].c_str());
    }
  }
  if (ours.count(100) && ours.count(1000)) {
    std::printf("sneakout cost(1000) / cost(100) = %.2f (target: at most 11)\n", ours[1000] / ours[100]);
  }
  for (const auto& [workload, name] : {std::pair{Workload::WallsCarved, "walls carved"},
                                       std::pair{Workload::WallsCarvedTurning, "walls carved and turning"}}) {
    const auto& results = g_ours[workload];
    if (results.count(100) && results.count(1000)) {
      std::printf("sneakout, %s: cost(1000) / cost(100) = %.2f\n", name, results.at(1000) / results.at(100));
    }
  }
  return 0;
}
