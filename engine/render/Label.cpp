#include "engine/render/Label.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool Label::ReadableFrom(Vec3 eye) const {
  if (billboard) return true;
  // It faces along its object's -Z: readable while the eye is on that side of its plane.
  return glm::dot(eye - transform().position(), transform().forward()) < 0;
}

}  // namespace engine
