#pragma once

// The engine's coordinate conventions: Y is up, +Z is forward and +X is right (a left-handed frame, as the
// game's levels were laid out). A rotation of +90 degrees about Y turns forward into right. Euler angles are
// in degrees and apply Z first, then X, then Y.

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Red() { return {1, 0, 0, 1}; }
  static Color Green() { return {0, 1, 0, 1}; }
};

namespace math {

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (any length but zero).
inline Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Z, then X, then Y: the order that keeps yaw independent of pitch and roll.
inline Quat FromEuler(Vec3 degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

// Inverse of FromEuler, each angle in [0, 360).
Vec3 ToEuler(Quat q);

// A rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// The shortest-path interpolation between two rotations.
inline Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, t); }

// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
// Angle in degrees between two directions, 0 to 180.
float Angle(Vec3 a, Vec3 b);

inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

// Moves `current` towards `target` by at most `maxDelta`.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Rotates `current` towards `target` by at most `maxDegrees`.
Quat RotateTowards(Quat current, Quat target, float maxDegrees);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace math
}  // namespace engine
