#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The engine's random generator (xoshiro256**). Seeded once per World; the same seed replays a run.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eedf00dULL) { Seed(seed); }
  static Random& Get();  // the current World's generator

  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Integers from `min` up to but not including `maxExclusive`; `min` when the range is empty.
  int Range(int min, int maxExclusive);
  // Floats from `min` to `max`, both ends included.
  float Range(float min, float max);
  // A float in [0, 1], both ends included.
  float value();
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();
  Vec3 onUnitSphere();

 private:
  uint64_t s_[4];
};

}  // namespace engine
