/*
 * Keeps local position, rotation and scale as the source values and derives the world matrix and
 * rotation from them on demand. Setters end in MarkDirty, which flags the subtree; a later read
 * calls Recompute, which brings stale ancestors up to date first. World-space setters convert into
 * the parent's space and then go through the local ones.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

// stale_ means the cached matrix is out of date, dirty_ that a change was counted and not read
// since. A dirty transform is also stale, but not the reverse.
void Transform::MarkDirty() {
  if (dirty_) return;  // everything below a dirty transform is already dirty (and counted the change)
  dirty_ = true;
  stale_ = true;
  ++changes_;
  for (const auto& child : owner_->children_) child->transform_.MarkDirty();
}

void Transform::Recompute() const {
  // Translation times rotation times scale, written out: the rotation's columns scaled, the position last. The
  // same numbers as multiplying the three matrices, without the two full matrix products.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                   Vec4(localPosition_, 1));
  if (const SceneObject* p = owner_->parent_) {
    // With scale 2 and position 5, local x 1 becomes 7; under an unrotated, unscaled parent at 10
    // it becomes 17.
    world_ = p->transform_.localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(p->transform_.rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  stale_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  if (stale_) Recompute();
  return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPose(Vec3 position, Quat rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

Vec3 Transform::position() const {
  if (!owner_->parent_) {
    // Counts as a read, so the next change is counted again; stale_ stays as it is because world_
    // has not been rebuilt.
    dirty_ = false;
    return localPosition_;  // the matrix's last column, as Recompute writes it
  }
  return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
  if (!owner_->parent_) {
    dirty_ = false;
    return localRotation_;
  }
  if (stale_) Recompute();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorldMatrix();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::SetPosition(Vec3 p) {
  const SceneObject* parent = owner_->parent_;
  SetLocalPosition(parent ? parent->transform_.InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  const SceneObject* parent = owner_->parent_;
  SetLocalRotation(parent ? glm::inverse(parent->transform_.rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  const SceneObject* parent = owner_->parent_;
  if (parent) {
    SetLocalPose(parent->transform_.InverseTransformPoint(p), glm::inverse(parent->transform_.rotation()) * q);
  } else {
    SetLocalPose(p, q);
  }
}

void Transform::Translate(Vec3 delta, Space space) {
  // Only rotation is applied to delta, so a step of 1 covers one world unit whatever the object's
  // scale.
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat r = math::FromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

// Half a turn about the y axis through (1, 0, 0) takes an object at (3, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = math::AngleAxis(degrees, axis);
  SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 d = target - position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation is kept.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return owner_->children_.size(); }
// Throws std::out_of_range for an index past the end.
Transform& Transform::GetChild(size_t index) const { return owner_->children_.at(index)->transform_; }

Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = owner_->FindChild(path);
  return o ? &o->transform() : nullptr;
}

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const SceneObject* o = owner_; o; o = o->parent_) {
    if (&o->transform_ == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
