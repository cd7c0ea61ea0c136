/*
 * Builds rays with a unit-length direction, among them one from a camera through a screen point,
 * and looks up the object and body behind a hit.
 */
#include "engine/physics/Ray.h"

#include <cmath>

#include "engine/physics/Collider.h"

namespace engine {

Ray::Ray(Vec3 o, Vec3 d) : origin(o) {
  const float len = glm::length(d);
  // A direction too short to normalize becomes forward, which avoids dividing by almost zero.
  direction = len > 1e-6f ? d / len : math::kForward;
}

SceneObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Ray ScreenPointToRay(const CameraView& camera, Vec2 screenSize, Vec2 screenPoint) {
  const Vec3 forward = camera.rotation * math::kForward;
  if (screenSize.x <= 0 || screenSize.y <= 0) return Ray(camera.position, forward);
  const float aspect = screenSize.x / screenSize.y;
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float ndcX = screenPoint.x / screenSize.x * 2.0f - 1.0f;
  const float ndcY = screenPoint.y / screenSize.y * 2.0f - 1.0f;
  // With a 90 degree field of view tanHalf is 1, so on an 800 x 400 screen the point (800, 400)
  // gives (2, 1, 1), which the Ray constructor then normalizes.
  const Vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);
  return Ray(camera.position, camera.rotation * local);
}

}  // namespace engine
