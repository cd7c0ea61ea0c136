#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class SceneObject;

// What a Move touched, as bits.
enum CollisionFlags : uint8_t { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

// The player's third-person character: an upright capsule that walks over the physics world. It slides
// along walls, climbs steps up to `stepOffset`, walks slopes up to `slopeLimit` degrees (steeper ones stop
// it and it slides down them), falls under the world's gravity and stays on the ground going down stairs.
// It is itself the object's collider (a moving one, so trigger volumes report it) and it is never pushed by
// bodies.
//
// Each fixed step it moves by the stick given to SetMoveInput: x is right, y is forward, both in [-1, 1] and
// relative to the yaw of `cameraObject` (or of SetInputYaw when no camera is set). Full stick runs at
// `runningSpeed` (free movement); with walking switched on it walks at `walkSpeed` instead; a half-pushed
// stick moves at half the speed. The capsule turns towards where it goes. The platform glue feeds the stick;
// this class knows nothing of input devices.
class CharacterController : public CapsuleCollider {
  SNEAK_COMPONENT(CharacterController)

 public:
  CharacterController();

  float walkSpeed = 1.0f;
  float runningSpeed = 2.0f;
  bool walkByDefault = false;
  float rotationSpeed = 540;  // degrees per second towards the direction of travel
  float slopeLimit = 45;      // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;  // gap kept between the capsule and what it touches
  // Layers the capsule collides with. Triggers never stop it.
  LayerMask collisionLayers = LayerMask::DefaultRaycastLayers();
  // While locked the stick is ignored (gravity still applies); puzzles and cutscenes hold the child still.
  bool lockMovement = false;
  Ref<SceneObject> cameraObject;

  void SetMoveInput(Vec2 stick);
  Vec2 moveInput() const { return moveInput_; }
  void SetInputYaw(float degrees) { inputYaw_ = degrees; }
  void SetWalking(bool walking) { walkByDefault = walking; }
  bool IsWalking() const { return walkByDefault; }

  // Moves the capsule by `motion` against the world now, returning CollisionFlags bits.
  uint8_t Move(Vec3 motion);
  // Puts the character at `position` (its object's origin) with no fall speed; the next step finds the ground.
  void Teleport(Vec3 position);

  bool isGrounded() const { return grounded_; }
  Vec3 velocity() const { return velocity_; }
  // Horizontal speed over the last step, in units per second (what an animator blends on).
  float horizontalSpeed() const { return glm::length(Vec2(velocity_.x, velocity_.z)); }

  bool IsMover() const override { return true; }
  void FixedUpdate() override;

 private:
  struct Capsule {
    Vec3 bottom, top;  // cap centres
    float radius;
  };
  Capsule CapsuleAt(Vec3 centre) const;
  Vec3 WorldCentre() const;
  bool Walkable(Vec3 surfaceNormal) const;
  Vec3 SurfaceNormalUnder(const Vec3& centre, const Vec3& hitPoint, const Vec3& hitNormal) const;
  // Sweeps the capsule from `centre` along `delta`, stopping short of the first solid; true if it hit.
  bool Sweep(Vec3& centre, Vec3 delta, Vec3* hitNormal = nullptr, Vec3* hitPoint = nullptr) const;
  void Depenetrate(Vec3& centre) const;
  uint8_t MoveFrom(Vec3& centre, Vec3 motion, float stepUp);
  float InputYaw() const;

  // Everything a Move's outcome depends on besides the colliders around it.
  struct MoveInputs {
    Vec3 centre, bottom, top, motion;
    float radius, skinWidth, stepOffset, slopeLimit;
    LayerMask layers;
    bool grounded;
    uint64_t layerChanges;
    friend bool operator==(const MoveInputs&, const MoveInputs&) = default;
  };
  // The last Move, when it went nowhere: asked again the same with nothing changed nearby, it goes nowhere
  // again, so a character standing still sweeps nothing.
  struct StillMove {
    bool valid = false;
    MoveInputs inputs{};
    uint64_t revision = 0;
    uint8_t flags = 0;
    bool grounded = false;
  };

  Vec2 moveInput_{0, 0};
  float inputYaw_ = 0;
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  Vec3 velocity_{0, 0, 0};
  StillMove still_;
};

}  // namespace engine
