/*
 * Keeps the time-stamped points of a ribbon behind a moving object. Each LateUpdate first drops
 * expired points, then adds the current position if the object has moved far enough; WidthAt
 * derives a width from a point's age.
 */
#include "engine/fx/Trail.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// Starts afresh, so the ribbon does not stretch from where the object was disabled to where it is
// now.
void Trail::OnEnable() { points_.clear(); }

void Trail::DropOld(double now) {
  const double keep = std::max(0.0f, time);
  // Points are stored oldest first, so everything before the first young one can go in a single
  // erase. With time 5 at now 12, a point born at 7 is dropped and one born at 7.5 stays.
  auto firstKept = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < keep; });
  points_.erase(points_.begin(), firstKept);
}

void Trail::LateUpdate() {
  const double now = Time::Get().time();
  // Runs before the emitting check, so a trail that has stopped emitting still fades away.
  DropOld(now);
  if (!emitting) return;
  const Vec3 here = transform().position();
  if (points_.empty() || math::Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, now});
  }
}

float Trail::WidthAt(size_t index) const {
  // A time of zero or less would otherwise be a divisor below.
  if (index >= points_.size() || time <= 0) return endWidth;
  const double now = Time::Get().time();
  const float age = static_cast<float>(now - points_[index].born);
  // With widths 0.2 to 0 and time 5, a point aged 2.5 is 0.1 wide.
  return math::Lerp(startWidth, endWidth, age / time);
}

SNEAK_REFLECT(Trail, [](auto& r) {
  r.Field("time", &Trail::time);
  r.Field("emitting", &Trail::emitting);
  r.Field("minVertexDistance", &Trail::minVertexDistance);
  r.Field("startWidth", &Trail::startWidth);
  r.Field("endWidth", &Trail::endWidth);
  r.Field("startColor", &Trail::startColor);
  r.Field("endColor", &Trail::endColor);
  r.Method("Clear", &Trail::Clear);
});

}  // namespace engine
