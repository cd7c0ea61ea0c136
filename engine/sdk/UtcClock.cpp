/*
 * Derives UTC time from the World's clock by adding its seconds to a base fixed at construction,
 * and formats such times as text.
 */
#include "engine/sdk/UtcClock.h"

#include <ctime>

namespace engine::sdk {

namespace {
std::chrono::system_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s));
}
}  // namespace

// If the clock already reads 12 here, the base is 12 seconds before the present; at 72, Now() is
// one minute past construction.
UtcClock::UtcClock(World& world)
    : world_(world), base_(std::chrono::system_clock::now() - Seconds(world.clock().Now())) {}

UtcClock::TimePoint UtcClock::Now() const { return base_ + Seconds(world_.clock().Now()); }

std::string FormatUtc(UtcClock::TimePoint time) {
  if (time == UtcClock::TimePoint::min()) return "never";
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

}  // namespace engine::sdk
