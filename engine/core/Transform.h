#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent. The world pose is cached and
// recomputed lazily after a change anywhere above it in the hierarchy.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::FromEuler(degrees)); }
  void SetLocalPose(Vec3 position, Quat rotation);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::FromEuler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 up() const { return rotation() * math::kUp; }
  Vec3 right() const { return rotation() * math::kRight; }
  void SetForward(Vec3 direction) { SetRotation(math::LookRotation(direction)); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 target, Vec3 worldUp = math::kUp);

  // Hierarchy, answered by the owning scene object.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  Transform& GetChild(size_t index) const;
  // Finds a descendant by name, or by a path of names separated by '/' ("Door/Handle").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Counts the moments at which the world pose may have changed (this transform or one above it changed after
  // the world pose was last read). Equal counts on both sides of a read of the pose mean the pose is the same,
  // so systems that mirror poses (the physics) skip the objects that stood still.
  uint32_t changeCount() const { return changes_; }

 private:
  friend class SceneObject;
  void MarkDirty();
  void Recompute() const;

  SceneObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

  // dirty_: changed since the world pose was last read (what changeCount counts); stale_: the cached matrix and
  // rotation must be worked out again. A root's position and rotation are its local ones, so reading them clears
  // dirty_ but leaves the matrix to be worked out when something asks for it (an agent walking on its own reads its
  // position every frame and its matrix never).
  mutable bool dirty_ = true;
  mutable bool stale_ = true;
  uint32_t changes_ = 0;
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace engine
