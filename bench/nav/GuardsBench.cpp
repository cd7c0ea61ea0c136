// 100 and 1,000 guards in the generated house, each chasing a target that walks circles in some room. Every
// frame a guard sets its agent's destination to its target (the parents' chase step); five times a second it
// looks as the parents' view cones do: a sphere overlap of 8 m on the player's layer, and one ray cast towards
// the player (who walks round the house) that walls block. There is one player, as in the game, so what an
// overlap finds does not grow with the number of guards. Reports the cost of one 60 Hz frame and, at the end, the ratio
// cost(1,000) / cost(100) (target: at most 12, i.e. linear growth).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "HouseLayout.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// Walks a circle around a point.
class CircleWalker : public Component {
  SNEAK_COMPONENT(CircleWalker)
 public:
  Vec3 centre{0};
  float radius = 3;
  float phase = 0;
  void Update() override {
    phase += world().time().deltaTime() * 1.5f / radius;
    transform().SetPosition(centre + Vec3(std::cos(phase), 0, std::sin(phase)) * radius);
  }
};

constexpr int kPlayerLayer = 8;
constexpr int kGuardLayer = 9;
constexpr float kLookSeconds = 0.2f;
constexpr float kSightRadius = 8;

class Guard : public Component {
  SNEAK_COMPONENT(Guard)
 public:
  NavMeshAgent* agent = nullptr;
  Transform* target = nullptr;
  Transform* player = nullptr;
  PhysicsWorld* physics = nullptr;
  float untilLook = 0;
  int seen = 0;

  void Update() override {
    agent->SetDestination(target->position());
    untilLook -= world().time().deltaTime();
    if (untilLook > 0) return;
    untilLook += kLookSeconds;
    const Vec3 eye = transform().position() + Vec3(0, 1.6f, 0);
    physics->OverlapSphere(eye, kSightRadius, nearby_, LayerMask::Layer(kPlayerLayer));
    const Vec3 to = player->position() + Vec3(0, 1, 0) - eye;
    RaycastHit hit;
    const LayerMask solid = LayerMask::Layer(0) | LayerMask::Layer(kPlayerLayer);
    if (physics->Raycast(Ray{eye, glm::normalize(to)}, kSightRadius, hit, solid) &&
        hit.gameObject() == &player->object()) {
      ++seen;
    }
  }

 private:
  std::vector<Collider*> nearby_;
};

// Nanoseconds per frame, by benchmark name and guard count.
std::map<std::string, std::map<int64_t, double>> g_nsPerFrame;

// `count` guards, `perHouse` of them to a house: houses stand side by side in a street as needed.
void RunGuards(benchmark::State& state, const std::string& name, int perHouse) {
  const int count = static_cast<int>(state.range(0));
  const int houses = (count + perHouse - 1) / perHouse;
  World world(std::make_unique<ManualClock>(true));
  auto& physics = world.GetSystem<PhysicsWorld>();
  std::vector<Transform*> players;
  for (int h = 0; h < houses; ++h) {
    const Vec3 origin{h * bench::kHouseSpacing, 0, 0};
    // Walls and furniture are solid for the sight lines, as the house's are.
    bench::BuildHouse(
        world, [](SceneObject& box) { box.AddComponent<BoxCollider>(); }, origin);
    // The player walks a wide loop through the middle rooms and their doors.
    SceneObject& player = world.CreateObject("Player");
    player.SetLayer(kPlayerLayer);
    player.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    auto& loop = player.AddComponent<CircleWalker>();
    loop.centre = origin + Vec3{bench::kSizeX / 2, 0, bench::kSizeZ / 2};
    loop.radius = 5;
    players.push_back(&player.transform());
  }
  auto& nav = world.GetSystem<NavMeshSystem>();
  nav.SetCacheDirectory({});
  nav.Bake();
  Random rng(42);
  for (int i = 0; i < count; ++i) {
    const int house = i / perHouse;
    const Vec3 origin{house * bench::kHouseSpacing, 0, 0};
    SceneObject& target = world.CreateObject("Target");
    auto& walker = target.AddComponent<CircleWalker>();
    walker.centre = bench::RoomCentre(i % bench::kRoomsX, (i / bench::kRoomsX) % bench::kRoomsZ, origin);
    walker.phase = rng.Range(0.0f, 6.28f);
    SceneObject& guard = world.CreateObject("Guard");
    guard.transform().SetPosition(
        bench::RoomCentre(rng.Range(0, bench::kRoomsX), rng.Range(0, bench::kRoomsZ), origin) +
        Vec3(rng.Range(-2.0f, 2.0f), 0, rng.Range(-2.0f, 2.0f)));
    guard.SetLayer(kGuardLayer);
    guard.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    auto& g = guard.AddComponent<Guard>();
    g.agent = &guard.AddComponent<NavMeshAgent>();
    g.target = &target.transform();
    g.player = players[static_cast<size_t>(house)];
    g.physics = &physics;
    g.untilLook = kLookSeconds * static_cast<float>(i % 12) / 12;  // spread the looks over the frames
  }
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);  // everyone under way
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    ++frames;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  // The best of the repetitions: on a busy machine the others measure the neighbours as much as the game.
  double& best = g_nsPerFrame[name][count];
  const double perFrame = ns / static_cast<double>(frames);
  best = best == 0 ? perFrame : std::min(best, perFrame);
  int64_t seen = 0;
  for (Guard* g : world.FindObjectsOfType<Guard>()) seen += g->seen;
  state.counters["sightings"] = static_cast<double>(seen);
  state.counters["per_guard"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 100 guards to a house: 1,000 guards fill a street of ten houses, so each guard has as many neighbours in
// both runs and any growth beyond linear is the engine's own.
void Guards(benchmark::State& state) { RunGuards(state, "Guards", 100); }
// Everyone in one house, for comparison: the overlaps and rays then pass ten times as many guard capsules
// nearby (the physics broadphase visits each of them), so this one grows faster than linearly by nature.
void GuardsCrowdedHouse(benchmark::State& state) { RunGuards(state, "GuardsCrowdedHouse", 1000); }

// The same 10 s of play for both sizes, so both measure the same mix of walking and chasing.
BENCHMARK(Guards)->Arg(100)->Arg(1000)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(GuardsCrowdedHouse)->Arg(100)->Arg(1000)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& [name, perCount] : g_nsPerFrame) {
    if (!perCount.count(100) || !perCount.count(1000)) continue;
    std::printf("%s: cost(1000) / cost(100) = %.2f%s\n", name.c_str(), perCount[1000] / perCount[100],
                name == "Guards" ? " (target: at most 12)" : "");
  }
  return 0;
}
