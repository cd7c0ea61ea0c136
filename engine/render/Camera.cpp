/*
 * Picks the world's cameras and converts between world space and screen pixels. The view and
 * projection matrices are rebuilt from the Transform and the fields on each call, so nothing
 * cached can go stale. IsVisible() builds on WorldToScreenPoint(), which builds on both matrices.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace camera_math {

Mat4 View(Vec3 position, Quat rotation) {
  // Normalized because a quaternion of another length would put scale into the pose, and so into
  // the view.
  const Mat4 pose = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
  return glm::inverse(pose);
}

Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  if (aspect <= 0) aspect = 1;
  if (nearPlane <= 0) nearPlane = 0.01f;
  // Must follow the near plane's correction, since far is measured against it: near 0 and far 0
  // become 0.01 and 1.01.
  if (farPlane <= nearPlane) farPlane = nearPlane + 1;
  return glm::perspectiveLH_NO(glm::radians(glm::clamp(verticalFovDegrees, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

}  // namespace camera_math

Camera* Camera::main(World& world) {
  // The first enabled camera tagged "MainCamera" on an active object, in the scenes' order. Usually only one
  // qualifies; the order is worked out only when several do.
  const auto qualifies = [](const Camera& c) {
    return c.gameObject().CompareTag(kMainCameraTag) && c.isActiveAndEnabled();
  };
  Camera* only = nullptr;
  int count = 0;
  world.ForEachObjectOfType<Camera>([&](Camera& c) {
    if (!qualifies(c)) return;
    only = &c;
    ++count;
  });
  if (count <= 1) return only;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (qualifies(*c)) return c;
  }
  return nullptr;
}

Camera* Camera::Rendering(World& world) {
  Camera* best = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->depth >= best->depth) best = c;
  }
  return best;
}

Mat4 Camera::ViewMatrix() const { return camera_math::View(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return camera_math::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
  // A point in the camera's own plane has w = 0; the tiny substitute avoids dividing by zero.
  // Behind the camera w is negative and x and y come out mirrored, so check z before using them.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc{clip.x / w, clip.y / w};
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

ViewRay Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
  const float aspect = screenSize.x / screenSize.y;
  const Vec2 ndc{screen.x / screenSize.x * 2 - 1, screen.y / screenSize.y * 2 - 1};
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The direction at depth 1 in camera space. With a 90 degree field of view and aspect 1, the
  // middle of the right edge gives (1, 0, 1), 45 degrees to the right.
  const Vec3 local{ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1};
  ViewRay ray;
  ray.direction = glm::normalize(transform().rotation() * local);
  ray.origin = transform().position() + ray.direction * (nearClipPlane / glm::length(local));
  return ray;
}

bool Camera::IsVisible(Vec3 world, Vec2 screenSize) const {
  const Vec3 s = WorldToScreenPoint(world, screenSize);
  // The depth test also rejects points behind the camera, whose mirrored x and y could land inside
  // the frame. Points exactly on an edge count as visible.
  return s.z >= nearClipPlane && s.z <= farClipPlane && s.x >= 0 && s.y >= 0 && s.x <= screenSize.x &&
         s.y <= screenSize.y;
}

}  // namespace engine
