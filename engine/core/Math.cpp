#include "engine/core/Math.h"

#include <cmath>

namespace engine::math {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}
}  // namespace

Vec3 ToEuler(Quat q) {
  q = glm::normalize(q);
  // With q = Ry * Rx * Rz, the rotated axes give the angles back directly.
  const Vec3 f = q * kForward;
  const Vec3 u = q * kUp;
  const Vec3 r = q * kRight;
  const float sx = glm::clamp(-f.y, -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: yaw and roll share one axis, so put it all into yaw.
    z = 0;
    y = std::atan2(-r.z, r.x);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward is parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where right, up and forward go
  return glm::normalize(glm::quat_cast(m));
}

float Angle(Quat a, Quat b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float Angle(Vec3 a, Vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0;
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat RotateTowards(Quat current, Quat target, float maxDegrees) {
  // Angle(current, target), with its arc cosine left out when the two are the same turn (the nearest cosine below 1
  // is already 0.04 degrees), as a turn that has just got there is every frame.
  const float d = std::min(std::abs(glm::dot(glm::normalize(current), glm::normalize(target))), 1.0f);
  if (d >= 1.0f) return target;
  const float angle = glm::degrees(2.0f * std::acos(d));
  if (angle < 1e-4f) return target;
  return Slerp(current, target, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine::math
