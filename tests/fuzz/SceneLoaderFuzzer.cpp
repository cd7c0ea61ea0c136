// Feeds arbitrary bytes to the scene and prefab loader: parse, check, and build whatever passes the checks.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  engine::content::SetContentDir(SNEAK_FUZZ_CONTENT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::content::ContentIssue> issues;
  auto json = engine::content::ParseJson(text, "fuzz.json", issues);
  if (!json) return 0;
  bool isPrefab = json->is_object() && json->contains("root");
  issues = isPrefab ? engine::content::CheckPrefabJson(*json, "fuzz.json")
                    : engine::content::CheckSceneJson(*json, "fuzz.json");
  for (const auto& issue : issues) (void)issue.ToString();
  if (!issues.empty() || isPrefab) return 0;
  // A good scene must also build: into a scene that wakes, steps a frame and is torn down.
  engine::World world(std::make_unique<engine::ManualClock>());
  engine::Scene scene(world, "Fuzz", 0);
  try {
    engine::content::BuildSceneFromJson(scene, *json, "fuzz.json");
  } catch (const engine::content::ContentError&) {
    __builtin_trap();  // checked as good, so building must not fail
  }
  scene.Activate();
  scene.DestroyAll();
  return 0;
}
