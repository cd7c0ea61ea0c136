#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// A half-line from `origin` along `direction` (kept unit length by the constructor).
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vec3 o, Vec3 d);
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a ray or a sweep met first.
struct RaycastHit {
  Vec3 point{0, 0, 0};   // where the ray met the surface (for sweeps: the contact point)
  Vec3 normal{0, 1, 0};  // surface normal at the point, facing back along the ray
  float distance = 0;    // from the origin along the direction
  Collider* collider = nullptr;

  SceneObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

// Where a camera stands and how it sees, enough to turn screen points into rays. The render module's
// Camera can fill one; tests make them directly.
struct CameraView {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
};

// The ray from the camera through a screen point. Screen points are in pixels with (0, 0) at the bottom-left
// corner and y growing upwards, like mouse and touch positions; the ray starts at the camera's position.
// A zero or negative screen size gives the camera's forward ray.
Ray ScreenPointToRay(const CameraView& camera, Vec2 screenSize, Vec2 screenPoint);

}  // namespace engine
