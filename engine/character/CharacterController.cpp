#include "engine/character/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
Vec3 Horizontal(Vec3 v) { return Vec3(v.x, 0, v.z); }
}  // namespace

CharacterController::CharacterController() {
  // A child-sized capsule standing on its object's origin.
  radius = 0.3f;
  height = 1.4f;
  center = Vec3(0, 0.7f, 0);
  direction = 1;
}

void CharacterController::SetMoveInput(Vec2 stick) { moveInput_ = glm::clamp(stick, Vec2(-1), Vec2(1)); }

Vec3 CharacterController::WorldCentre() const { return transform().TransformPoint(center); }

CharacterController::Capsule CharacterController::CapsuleAt(Vec3 centre) const {
  const Vec3 s = glm::abs(transform().lossyScale());
  const float r = radius * std::max(s.x, s.z);
  const float half = std::max(height * s.y * 0.5f - r, 0.0f);
  return {centre - math::kUp * half, centre + math::kUp * half, r};
}

bool CharacterController::Walkable(Vec3 n) const { return n.y >= std::cos(glm::radians(slopeLimit)) - 1e-4f; }

// The sweep's normal at an edge points from the edge to the capsule, which looks steep even on the lip of a
// flat step. The face under the contact tells the truth: look straight down just past the contact.
Vec3 CharacterController::SurfaceNormalUnder(const Vec3& centre, const Vec3& point, const Vec3& normal) const {
  Vec3 away = Horizontal(point - centre);
  const float len = glm::length(away);
  if (len < 1e-4f) return normal;
  away /= len;
  PhysicsWorld& physics = world().GetSystem<PhysicsWorld>();
  RaycastHit hit;
  const Vec3 from = point + away * 0.01f + math::kUp * 0.05f;
  if (physics.SphereCast(from, 0.001f, -math::kUp, 0.1f, hit, collisionLayers, QueryTriggerInteraction::Ignore, this)) {
    return hit.normal;
  }
  return normal;
}

bool CharacterController::Sweep(Vec3& centre, Vec3 delta, Vec3* hitNormal, Vec3* hitPoint) const {
  const float distance = glm::length(delta);
  if (distance < kTiny) return false;
  const Vec3 dir = delta / distance;
  const Capsule c = CapsuleAt(centre);
  PhysicsWorld& physics = world().GetSystem<PhysicsWorld>();
  RaycastHit hit;
  if (!physics.CapsuleCast(c.bottom, c.top, c.radius, dir, distance + skinWidth, hit, collisionLayers,
                           QueryTriggerInteraction::Ignore, this)) {
    centre += delta;
    return false;
  }
  centre += dir * std::max(hit.distance - skinWidth, 0.0f);
  if (hitNormal) *hitNormal = hit.normal;
  if (hitPoint) *hitPoint = hit.point;
  return true;
}

void CharacterController::Depenetrate(Vec3& centre) const {
  PhysicsWorld& physics = world().GetSystem<PhysicsWorld>();
  for (int i = 0; i < 4; ++i) {
    const Capsule c = CapsuleAt(centre);
    const Vec3 push = physics.CapsulePushOut(c.bottom, c.top, c.radius, collisionLayers, this);
    const float len = glm::length(push);
    if (len < 1e-4f) return;
    centre += push + push / len * (skinWidth * 0.5f);
  }
}

uint8_t CharacterController::MoveFrom(Vec3& centre, Vec3 motion, float stepUp) {
  uint8_t flags = kCollidedNone;
  const Vec3 horizontal = Horizontal(motion);
  const float vertical = motion.y;
  const bool wasGrounded = grounded_;
  grounded_ = false;

  // Up: the step height first, so low obstacles pass under the capsule; then any upward motion.
  const float baseY = centre.y;
  if (stepUp > 0) Sweep(centre, math::kUp * stepUp);
  const float lifted = centre.y - baseY;
  if (vertical > 0 && Sweep(centre, math::kUp * vertical)) flags |= kCollidedAbove;

  // Across: slide along what stops us. Steep slopes count as walls, so they cannot be walked up.
  Vec3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
    Vec3 normal;
    const Vec3 before = centre;
    if (!Sweep(centre, remaining, &normal)) break;
    flags |= kCollidedSides;
    if (!Walkable(normal) || lifted > 0) {
      normal = Horizontal(normal);
      if (glm::length(normal) < kTiny) break;
      normal = glm::normalize(normal);
    }
    const Vec3 left = remaining - (centre - before);
    remaining = left - normal * glm::dot(left, normal);
    if (glm::dot(remaining, horizontal) <= 0) break;  // never bounce back the way we came
  }

  // Down: back down the step, the fall, and on the ground a snap so walking down stairs keeps contact.
  const float fall = lifted + (vertical < 0 ? -vertical : 0);
  const float snap = wasGrounded && vertical <= 0 ? stepOffset : 0;
  const float reach = fall + snap;
  if (reach <= 0) return flags;
  const Vec3 beforeDown = centre;
  Vec3 normal, point;
  if (!Sweep(centre, -math::kUp * reach, &normal, &point)) {
    centre = beforeDown - math::kUp * fall;  // nothing below within the snap: only the fall happens
    return flags;
  }
  flags |= kCollidedBelow;
  if (Walkable(SurfaceNormalUnder(centre, point, normal))) {
    grounded_ = true;
    return flags;
  }
  // On a steep surface: slide down along it by what was left of the fall.
  const float left = std::max(fall - (beforeDown.y - centre.y), 0.0f);
  Vec3 slide = -math::kUp * left;
  slide -= normal * glm::dot(slide, normal);
  Sweep(centre, slide);
  return flags;
}

uint8_t CharacterController::Move(Vec3 motion) {
  if (!isActiveAndEnabled()) return kCollidedNone;
  PhysicsWorld& physics = world().GetSystem<PhysicsWorld>();
  const Vec3 start = WorldCentre();
  const Capsule capsule = CapsuleAt(start);
  const MoveInputs inputs{start,
                          capsule.bottom,
                          capsule.top,
                          motion,
                          capsule.radius,
                          skinWidth,
                          stepOffset,
                          slopeLimit,
                          collisionLayers,
                          grounded_,
                          SceneObject::layerChanges()};
  const uint64_t revision = physics.Revision();
  // Everything the sweeps below could touch lies within this box.
  const Vec3 reach(glm::length(motion) + stepOffset + skinWidth + capsule.radius + 0.5f);
  const Vec3 lo = glm::min(capsule.bottom, capsule.top) - reach, hi = glm::max(capsule.bottom, capsule.top) + reach;
  if (still_.valid && still_.inputs == inputs && !physics.ChangedSince(still_.revision, lo, hi, this)) {
    // Standing still with nothing moved nearby: the sweeps would find what they found last time.
    still_.revision = revision;
    grounded_ = still_.grounded;
    transform().SetPosition(transform().position() + (start - start));
    velocity_ = Vec3(0);
    return still_.flags;
  }
  Vec3 centre = start;
  Depenetrate(centre);
  const bool wasGrounded = grounded_;
  const bool stepping = wasGrounded && glm::length(Horizontal(motion)) > kTiny && stepOffset > 0;
  Vec3 attempt = centre;
  uint8_t flags = MoveFrom(attempt, motion, stepping ? stepOffset : 0);
  // A step that lands somewhere steep is no step: walk the move again without it.
  if (stepping && !grounded_ && attempt.y > centre.y + kTiny) {
    grounded_ = wasGrounded;
    attempt = centre;
    flags = MoveFrom(attempt, motion, 0);
  }
  transform().SetPosition(transform().position() + (attempt - start));
  const float dt = Time::Get().deltaTime();
  velocity_ = dt > 0 ? (attempt - start) / dt : Vec3(0);
  still_.valid = attempt == start;
  if (still_.valid) {
    still_.inputs = inputs;
    still_.revision = revision;
    still_.flags = flags;
    still_.grounded = grounded_;
  }
  return flags;
}

void CharacterController::Teleport(Vec3 position) {
  still_.valid = false;
  transform().SetPosition(position);
  verticalSpeed_ = 0;
  velocity_ = Vec3(0);
  grounded_ = false;
}

float CharacterController::InputYaw() const {
  if (SceneObject* camera = cameraObject.Get()) {
    const Vec3 f = camera->transform().forward();
    if (std::abs(f.x) + std::abs(f.z) > 1e-5f) return glm::degrees(std::atan2(f.x, f.z));
  }
  return inputYaw_;
}

void CharacterController::FixedUpdate() {
  const float dt = Time::Get().deltaTime();
  if (dt <= 0) return;
  Vec3 horizontal(0);
  if (!lockMovement) {
    Vec2 stick = moveInput_;
    const float amount = std::min(glm::length(stick), 1.0f);
    if (amount > 1e-3f) {
      stick = glm::normalize(stick) * amount;
      const Vec3 local(stick.x, 0, stick.y);
      const Vec3 dir = math::AngleAxis(InputYaw(), math::kUp) * local;
      horizontal = dir * (walkByDefault ? walkSpeed : runningSpeed);
    }
  }
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  verticalSpeed_ += world().GetSystem<PhysicsWorld>().gravity().y * dt;
  const uint8_t flags = Move(horizontal * dt + math::kUp * verticalSpeed_ * dt);
  if ((flags & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
  if (grounded_) verticalSpeed_ = 0;

  if (glm::length(horizontal) > 1e-3f) {
    const Quat facing = math::LookRotation(glm::normalize(horizontal));
    transform().SetRotation(math::RotateTowards(transform().rotation(), facing, rotationSpeed * dt));
  }
}

}  // namespace engine
