/*
 * Places a camera that orbits its target. Look input gathers until Place turns it into yaw and
 * pitch; Place then moves height and distance towards the current state and sweeps a sphere twice,
 * sideways from the head to a pivot and back from that pivot to the camera. Start snaps to the
 * framing, and later frames ease towards it.
 */
#include "engine/character/ThirdPersonCamera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
const CameraState& Fallback() {
  static const CameraState state;
  return state;
}
}  // namespace

void ThirdPersonCamera::SetVerticalLook(float degrees) {
  const CameraState& s = currentState();
  pitch_ = std::clamp(degrees, s.minPitch, s.maxPitch);
}

// Only the name changes here: the next Place applies the new pitch limits at once but eases height
// and distance.
bool ThirdPersonCamera::ChangeState(std::string_view name) {
  if (!cameraStateList || !cameraStateList->Find(name)) return false;
  stateName_ = std::string(name);
  return true;
}

const CameraState& ThirdPersonCamera::currentState() const {
  if (!cameraStateList || cameraStateList->states.empty()) return Fallback();
  if (CameraState* s = cameraStateList->Find(stateName_)) return *s;
  return cameraStateList->states.front();
}

void ThirdPersonCamera::SnapToTarget() { Place(0, true); }

void ThirdPersonCamera::Start() {
  // Start behind the target, looking the way it faces.
  if (SceneObject* t = target.Get()) {
    const Vec3 f = t->transform().forward();
    // A forward pointing straight up or down has no heading, so the yaw is kept. Forward (1, 0, 0)
    // gives 90.
    if (std::abs(f.x) + std::abs(f.z) > 1e-5f) yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }
  SnapToTarget();
}

// `placed_` stays false until a target is found, so a rig that started without one snaps on its
// first framing.
void ThirdPersonCamera::LateUpdate() { Place(Time::Get().deltaTime(), !placed_); }

void ThirdPersonCamera::Place(float dt, bool snap) {
  const CameraState& state = currentState();
  yaw_ += lookInput_.x * lookSensitivity;
  pitch_ = std::clamp(pitch_ - lookInput_.y * lookSensitivity, state.minPitch, state.maxPitch);
  // Cleared before the target check, so input does not pile up while there is no target.
  lookInput_ = Vec2(0);
  yaw_ = std::fmod(yaw_, 360.0f);
  SceneObject* t = target.Get();
  if (!t) return;
  if (snap) {
    height_ = state.height;
    distance_ = state.distance;
  } else {
    // Clamped so a long frame lands on the wanted value instead of passing it: with smooth 10, dt
    // 0.02 gives 0.2 and dt 0.5 gives 1, not 5.
    const float k = std::clamp(state.smooth * dt, 0.0f, 1.0f);
    height_ += (state.height - height_) * k;
    distance_ += (state.distance - distance_) * k;
  }
  placed_ = true;
  const Quat rotation = math::FromEuler({pitch_, yaw_, 0});
  // The sweeps start at the head, inside the character's own collider, where the camera could always stand.
  const Vec3 head = t->transform().position() + math::kUp * height_;
  const Vec3 side = rotation * math::kRight * (state.right < 0 ? -1.0f : 1.0f);
  const float wantedRight = std::abs(state.right);
  clippedRight_ = Follow(clippedRight_, Clearance(head, side, wantedRight), dt, snap);
  const Vec3 pivot = head + side * clippedRight_;
  const Vec3 back = -(rotation * math::kForward);
  clippedDistance_ = Follow(clippedDistance_, Clearance(pivot, back, distance_), dt, snap);
  transform().SetPositionAndRotation(pivot + back * clippedDistance_, rotation);
}

float ThirdPersonCamera::Clearance(Vec3 from, Vec3 direction, float length) {
  // The negated test also returns 0 for NaN.
  if (!(length > 0)) return 0;
  RaycastHit hit;
  if (!world().GetSystem<PhysicsWorld>().SphereCast(from, clipRadius, direction, length, hit, cullingLayers,
                                                    QueryTriggerInteraction::Ignore)) {
    return length;
  }
  return std::clamp(hit.distance, 0.0f, length);  // in front of the wall, not in it
}

float ThirdPersonCamera::Follow(float current, float allowed, float dt, bool snap) const {
  if (snap || allowed <= current) return allowed;
  return std::min(allowed, current + std::max(recoverSpeed, 0.0f) * dt);
}

}  // namespace engine
