/*
 * Runs a parent's eyes on a steady beat: a looping routine tests for the child, then for doors,
 * and passes sightings and losses to the Mother's or the Father's handler. The sight test narrows
 * from sphere to angle to ray. canSeePlayer carries over between passes, because a loss is
 * reported only when the sphere is empty after a pass that saw the child. Both tests refill the
 * same overlaps_ buffer, so its contents hold only within one test.
 */
#include "game/ai/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/MotherHandler.h"
#include "game/core/PlayerController.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"

void FieldOfView::OnEnable() { StartRoutine(FOVRoutine()); }

engine::Routine FieldOfView::FOVRoutine() {
  while (true) {
    // The wait comes first, so a cone just enabled makes its first test 0.2 seconds later.
    co_await engine::WaitForSeconds{kTestEverySeconds};
    FieldOfViewCheck();
    DoorCheck();
  }
}

float FieldOfView::AngleTo(engine::Vec3 target) const {
  engine::Vec3 d = target - transform().position();
  const float length = glm::length(d);
  // A target at the cone's own position has no direction; the zero vector makes the result 0, as
  // if it stood straight ahead. The clamp below keeps a cosine rounded just past 1 from turning
  // acos into NaN.
  d = length > 1e-5f ? d / length : engine::Vec3(0);
  const engine::Vec3 forward = transform().forward();
  const float lengths = glm::length(d) * glm::length(forward);
  if (lengths < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(d, forward) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

void FieldOfView::ReportSeen() {
  if (isMother) {
    if (motherHandler) motherHandler->GoForPlayer(this);
  } else if (fatherHandler) {
    fatherHandler->GoForPlayer(this);
  }
}

void FieldOfView::ReportLost() {
  if (isMother) {
    if (motherHandler) motherHandler->DontGoForPlayerAndGoToOrignalPosition(this);
  } else if (fatherHandler) {
    fatherHandler->DontGoForPlayerAndGoToOrignalPosition(this);
  }
}

void FieldOfView::FieldOfViewCheck() {
  engine::PhysicsWorld& physics = world().GetSystem<engine::PhysicsWorld>();
  const engine::Vec3 origin = transform().position();
  physics.OverlapSphere(origin, radius, overlaps_, targetMask);
  if (overlaps_.empty()) {
    if (canSeePlayer) {
      engine::Log::Info("can Not See Player");
      canSeePlayer = false;
      ReportLost();
    }
    return;
  }
  // Only the nearest collider counts: someone standing between the parent and the child hides the child.
  engine::SceneObject& first = overlaps_.front()->gameObject();
  if (!first.GetComponent<PlayerController>()) return;
  const engine::Vec3 target = first.transform().position();
  // Half the angle lies on either side: with 90, a child 44 degrees off the forward passes and one
  // at 45 does not. The ray ends at the child's distance, so a wall behind the child does not hide
  // it.
  if (AngleTo(target) < angle / 2) {
    const float distance = glm::length(target - origin);
    const engine::Vec3 d = distance > 1e-5f ? (target - origin) / distance : engine::Vec3(0);
    if (!physics.Raycast(origin, d, distance, obstructionMask)) {
      canSeePlayer = true;
      ReportSeen();
      return;
    }
  }
  // Near, but outside the angle or hidden: only the flag drops. ReportLost is not called, so a
  // running chase goes on.
  canSeePlayer = false;
}

void FieldOfView::DoorCheck() {
  engine::PhysicsWorld& physics = world().GetSystem<engine::PhysicsWorld>();
  physics.OverlapSphere(transform().position(), secondaryRadius, overlaps_, secondaryTargetMask);
  simpleDoubleAnimationObj = nullptr;
  specificScriptDetected = false;
  SimpleDoubleAnimationObj* door = nullptr;
  for (engine::Collider* c : overlaps_) {
    if (AngleTo(c->transform().position()) >= secondaryAngle / 2) continue;
    door = c->gameObject().GetComponent<SimpleDoubleAnimationObj>();
    if (door) break;
  }
  if (!door) return;
  simpleDoubleAnimationObj = &door->gameObject();
  // A door at its end is skipped, so standing by an open door does not start another closing
  // routine on each pass.
  if (door->isSimpleDoor && !door->isAtEnd) {
    door->Open();
    StartRoutine(CloseDoor(door));
  }
  specificScriptDetected = true;
}

engine::Routine FieldOfView::CloseDoor(SimpleDoubleAnimationObj* door) { return CloseDoorAfter(door); }

// The Ref lives in the coroutine through the wait, so a door that is gone by then is noticed.
// Open() also does the shutting here, which is why a door no longer at its end is left alone.
engine::Routine FieldOfView::CloseDoorAfter(engine::Ref<SimpleDoubleAnimationObj> door) {
  co_await engine::WaitForSeconds{kCloseDoorAfterSeconds};
  if (door && door->isAtEnd) door->Open();
  specificScriptDetected = false;
}

#include "engine/content/Reflect.h"
#include "game/core/LayerMaskCodec.h"

SNEAK_REFLECT(FieldOfView, [](auto& r) {
  r.Field("isMother", &FieldOfView::isMother);
  r.Field("radius", &FieldOfView::radius);
  r.Field("angle", &FieldOfView::angle);
  r.Field("secondaryRadius", &FieldOfView::secondaryRadius);
  r.Field("secondaryAngle", &FieldOfView::secondaryAngle);
  r.Field("playerRef", &FieldOfView::playerRef);
  r.Field("targetMask", &FieldOfView::targetMask);
  r.Field("obstructionMask", &FieldOfView::obstructionMask);
  r.Field("secondaryTargetMask", &FieldOfView::secondaryTargetMask);
  r.Field("motherHandler", &FieldOfView::motherHandler);
  r.Field("fatherHandler", &FieldOfView::fatherHandler);
});
