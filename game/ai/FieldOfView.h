#pragma once

// The scene supplies: `isMother` and the handler it reports to (`fatherHandler` or `motherHandler`), `radius`
// and `angle` of the view cone, `secondaryRadius` and `secondaryAngle` of the door test, and the masks:
// `targetMask` (the child's layer, "Player"), `obstructionMask` (what blocks sight: "Obstruction", "Ground",
// "Door") and `secondaryTargetMask` (the doors: "Door"). The cone looks from its object's position along its
// forward (+Z), so put it on the parent's head or on the parent itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
}
class FatherHandler;
class MotherHandler;
class SimpleDoubleAnimationObj;

// A parent's view cone, tested five times a second of game time. Seeing the child (inside the sphere, inside
// half the angle, nothing on obstructionMask in between) starts the parent's chase; the sphere turning up
// empty right after a test that saw the child ends it. A second test opens shut doors in front of the parent
// and shuts them again two seconds later.
class FieldOfView : public engine::Component {
  SNEAK_COMPONENT(FieldOfView)
 public:
  static constexpr float kTestEverySeconds = 0.2f;
  static constexpr float kCloseDoorAfterSeconds = 2.0f;

  bool isMother = false;
  float radius = 5;
  float angle = 90;
  float secondaryRadius = 1.5f;
  float secondaryAngle = 90;
  engine::Ref<engine::SceneObject> playerRef;
  engine::Ref<engine::SceneObject> simpleDoubleAnimationObj;
  engine::LayerMask targetMask;
  engine::LayerMask obstructionMask;
  engine::LayerMask secondaryTargetMask;
  bool canSeePlayer = false;
  bool specificScriptDetected = false;
  engine::Ref<MotherHandler> motherHandler;
  engine::Ref<FatherHandler> fatherHandler;

  // The tests run while the cone is active; a parent hidden and shown again looks again.
  void OnEnable() override;

  // Waits two seconds and shuts the door if it is still open.
  engine::Routine CloseDoor(SimpleDoubleAnimationObj* door);

  // One pass of each test, as the routine runs them (tests call them directly too).
  void FieldOfViewCheck();
  void DoorCheck();
  // The angle in degrees between the cone's forward and the direction to `target`.
  float AngleTo(engine::Vec3 target) const;

 private:
  engine::Routine FOVRoutine();
  engine::Routine CloseDoorAfter(engine::Ref<SimpleDoubleAnimationObj> door);
  void ReportSeen();
  void ReportLost();

  std::vector<engine::Collider*> overlaps_;
};
