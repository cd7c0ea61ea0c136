/*
 * Sets up a World on a manual clock with a temporary preference directory, and steps it in fixed
 * frames. The constructor redirects Prefs before the world exists, and the destructor drops the
 * world before undoing that.
 */
#include "support/TestWorld.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/content/Prefs.h"

namespace sneak::test {

namespace {
std::string MakeTempDir() {
  // mkdtemp replaces the X characters in place, so pattern ends up holding the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "sneakout-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}
}  // namespace

TestWorld::TestWorld(uint64_t seed) : dataDir_(MakeTempDir()) {
  engine::Prefs::UseDirectory(dataDir_);
  auto clock = std::make_unique<engine::ManualClock>(true);
  // Taken before the move; the world owns the clock.
  clock_ = clock.get();
  world_ = std::make_unique<engine::World>(std::move(clock), seed);
}

TestWorld::~TestWorld() {
  world_.reset();
  engine::Prefs::UseDirectory({});
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void TestWorld::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void TestWorld::RunFor(double seconds, float dt) {
  // The small subtraction absorbs rounding: 7 seconds at 0.7f gives about 10.0000002, which would
  // otherwise become 11 frames.
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
  StepFrames(frames, dt);
}

void TestWorld::AddScene(const std::string& name, engine::SceneBuilder builder) {
  auto list = world_->scenes().buildList();
  // A repeated name keeps its build index.
  if (world_->scenes().BuildIndexOf(name) < 0) list.push_back(name);
  world_->scenes().SetBuildList(list);
  world_->scenes().RegisterBuilder(name, std::move(builder));
}

void TestWorld::LoadNow(const std::string& name) {
  world_->scenes().LoadScene(name);
  Step();
}

}  // namespace sneak::test
