#pragma once

#include <chrono>

namespace engine {

// The real-time clock, in seconds since it was made. Tests and deterministic runs inject a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Moves only when told to. World::Step advances it by each frame's delta when `advanceWithFrames` is set.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(bool advanceWithFrames = true) : advanceWithFrames_(advanceWithFrames) {}
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }
  bool advanceWithFrames() const { return advanceWithFrames_; }

 private:
  double now_ = 0;
  bool advanceWithFrames_;
};

}  // namespace engine
