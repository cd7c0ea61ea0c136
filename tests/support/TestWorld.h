#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace sneak::test {

// A World on a manual clock: each Step advances game and real time by exactly the given delta, so a minute
// of game time runs in milliseconds and every run is the same.
class TestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestWorld(uint64_t seed = 1234);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  engine::ManualClock& clock() { return *clock_; }
  engine::LogCapture& log() { return log_; }
  // A fresh directory of this test's own, where its preference store lives; removed afterwards.
  const std::string& dataDir() const { return dataDir_; }

  void Step(float dt = kFrame) { world_->Step(dt); }
  void StepFrames(int frames, float dt = kFrame);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void RunFor(double seconds, float dt = kFrame);
  // Steps frames until `done()` holds, for at most `seconds` of frames; whether it came to hold.
  template <class F>
  bool RunUntil(F done, double seconds, float dt = kFrame) {
    for (double t = 0; t < seconds; t += dt) {
      if (done()) return true;
      Step(dt);
    }
    return done();
  }

  // Registers a scene built by `builder` under `name` and appends it to the build list.
  void AddScene(const std::string& name, engine::SceneBuilder builder);
  // Loads a scene and steps one frame so that it is active.
  void LoadNow(const std::string& name);

 private:
  std::string dataDir_;
  engine::LogCapture log_;
  engine::ManualClock* clock_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace sneak::test
