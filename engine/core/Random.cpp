/*
 * Turns one 64-bit seed into a repeatable stream of random integers, floats and vectors. The
 * helpers draw through NextU64, which advances the shared state, so an added or removed call
 * shifts the results that follow. The vector helpers retry until a point fits and so use a varying
 * number of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// SplitMix maps distinct inputs to distinct outputs, so the four words can't all be zero, a state
// the generator would never leave.
void Random::Seed(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, since INT_MAX - INT_MIN overflows int. Range(3, 7) has span 4, so a draw of 10
  // gives 3 + 10 % 4 = 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
  while (true) {
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  while (true) {
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  while (true) {
    const Vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    // Retries near the centre, where the length is too small to divide by.
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace engine
