#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A ribbon left behind a moving object: it drops a point each time the object has moved `minVertexDistance`
// and forgets each point `time` seconds (game time) after it was dropped, so `time` is the trail's length
// in seconds and can be changed while it runs.
class Trail : public Component {
  SNEAK_COMPONENT(Trail)

 public:
  struct Point {
    Vec3 position;
    double born;  // game time
  };

  float time = 5;
  bool emitting = true;
  float minVertexDistance = 0.1f;
  float startWidth = 0.2f;
  float endWidth = 0;
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};

  // Points from the oldest to the newest.
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void Clear() { points_.clear(); }
  // Width at a point, from endWidth at the oldest to startWidth at the newest, by its age against `time`.
  float WidthAt(size_t index) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void DropOld(double now);
  std::vector<Point> points_;
};

}  // namespace engine
