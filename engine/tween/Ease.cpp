/*
 * Turns linear progress into eased progress and converts eases to and from their names. Evaluate
 * splits the enum value into a curve family and a direction, and Shape derives all three
 * directions from the family's "in" formula. The name table serves parsing, printing and the
 * content registry, so its order has to match the enum's.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/content/Reflect.h"

namespace engine::tween {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own bounce. At t = 0.5 the second
// applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, Out and InOut from one "in" curve.
template <class F>
float Shape(int kind, float t, F in) {
  switch (kind) {
    case 0: return in(t);
    // Out is the curve turned half round, and InOut joins a half-size copy of each. For a square
    // curve at t = 0.25, In gives 0.0625, Out 0.4375 and InOut 0.125.
    case 1: return 1 - in(1 - t);
    default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
  }
}

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

std::string Lower(std::string_view s) {
  std::string out;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  if (t == 0 || t == 1) return t;  // exact endpoints, whatever the curve's rounding
  if (ease == Ease::Linear) return t;
  // Relies on the enum listing In, Out, InOut for each family after Linear. OutQuad is 5, so index
  // 4 gives family 1 (the square) and kind 1 (Out).
  const int index = static_cast<int>(ease) - 1;
  const int family = index / 3, kind = index % 3;
  switch (family) {
    case 0: return Shape(kind, t, [](float x) { return 1 - std::cos(x * kPi / 2); });
    case 1: return Shape(kind, t, [](float x) { return x * x; });
    case 2: return Shape(kind, t, [](float x) { return x * x * x; });
    case 3: return Shape(kind, t, [](float x) { return x * x * x * x; });
    case 4: return Shape(kind, t, [](float x) { return x * x * x * x * x; });
    // exp2(-10) is about 0.001 rather than 0, so zero needs its own case.
    case 5: return Shape(kind, t, [](float x) { return x == 0 ? 0.0f : std::exp2(10 * x - 10); });
    case 6: return Shape(kind, t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    case 7: return Shape(kind, t, [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; });
    case 8:
      return Shape(kind, t, [](float x) {
        if (x == 0 || x == 1) return x;
        return -std::exp2(10 * x - 10) * std::sin((x * 10 - 10.75f) * (2 * kPi / 3));
      });
    default: return Shape(kind, t, [](float x) { return 1 - OutBounce(1 - x); });
  }
}

bool ParseEase(std::string_view name, Ease& out) {
  std::string wanted = Lower(name);
  if (wanted.rfind("ease", 0) == 0) wanted.erase(0, 4);  // "easeOutQuad" -> "outquad"
  // `out` keeps its old value when no name matches.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (Lower(kNames[i]) == wanted) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

// Content files name eases as listed above ("OutQuad").
static const content::AutoRegister kEaseNames{[] {
  std::vector<std::pair<std::string, Ease>> values;
  for (size_t i = 0; i < kNames.size(); ++i) values.emplace_back(std::string(kNames[i]), static_cast<Ease>(i));
  content::TypeRegistry::Global().RegisterEnum<Ease>("Ease", std::move(values));
}};

}  // namespace engine::tween
