#pragma once

#include <cstdint>

namespace engine {

// Frame timing of the World. Game time is scaled by `timeScale`; unscaled and real time are not.
// Inside FixedUpdate, deltaTime() is the fixed step.
class Time {
 public:
  // The current World's time.
  static Time& Get();

  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Any value from 0 up; 0 stops game time, fixed steps and game-time waits; 0.00001 nearly stops them.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Seconds of the real-time clock since the World started.
  double realtimeSinceStartup() const { return realtime_; }
  uint64_t frameCount() const { return frameCount_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
  double fixedTime() const { return fixedTime_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  // A frame's delta never exceeds this, so a hitch does not make the game jump.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
  // Frames per second the platform loop aims for; -1 means as fast as the display allows.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  uint64_t frameCount_ = 0;
  float fixedDeltaTime_ = 0.02f;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int targetFrameRate_ = -1;
};

}  // namespace engine
