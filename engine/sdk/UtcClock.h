#pragma once

#include <chrono>
#include <string>

#include "engine/core/World.h"

namespace engine::sdk {

// Wall-clock time (UTC) that moves with the World's real-time clock: the wall time when the World started
// plus the clock's seconds since then. On a steady clock it is the real UTC time; on a test's manual clock
// a minute passes in one Step, so "30 seconds since the last app-open ad" is testable without waiting.
class UtcClock final : public WorldSystem {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  explicit UtcClock(World& world);
  TimePoint Now() const;

 private:
  World& world_;
  TimePoint base_;
};

// "2024-05-01 12:00:00 UTC"; the earliest representable time reads "never".
std::string FormatUtc(UtcClock::TimePoint time);

}  // namespace engine::sdk
