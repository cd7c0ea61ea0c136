#pragma once

#include <memory>
#include <string>

#include "engine/character/CameraStateList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class SceneObject;

// A camera rig on the camera's own object: it orbits `target` on look input and follows it, framed by the
// current camera state, and is kept out of walls and furniture: a sphere of `clipRadius` is swept from the
// target's head out to the shoulder and then back to the wanted place, and the camera stops short of whatever
// the sweep meets, so there is never a wall between the character and the view, nor the inside of one on
// screen. It pulls in at once and lets out again smoothly (`recoverSpeed`), so a chair passing behind the
// child does not make the view jump back and forth. The render module's Camera on the same object just draws
// from wherever the rig put it.
//
// Look input is in degrees for this frame (x turns right, y tilts up), scaled by `lookSensitivity`; the glue
// turns touch drags or stick deflection into degrees. The horizontal look value is the orbit's yaw in degrees
// and may be set directly (a level turns the camera to face the way on).
class ThirdPersonCamera : public Component {
  SNEAK_COMPONENT(ThirdPersonCamera)

 public:
  Ref<SceneObject> target;
  std::shared_ptr<CameraStateList> cameraStateList = std::make_shared<CameraStateList>();
  float lookSensitivity = 1;
  // What the camera will not pass through. Triggers never stop it.
  LayerMask cullingLayers = LayerMask::DefaultRaycastLayers() & ~LayerMask::Layer(LayerMask::NameToLayer("Player"));
  float clipRadius = 0.15f;
  // How fast, in metres a second, the camera goes back out to the state's framing once nothing is in the way.
  float recoverSpeed = 2.5f;

  void SetLookInput(Vec2 degrees) { lookInput_ += degrees; }
  float horizontalLook() const { return yaw_; }
  void SetHorizontalLook(float degrees) { yaw_ = degrees; }
  float verticalLook() const { return pitch_; }
  void SetVerticalLook(float degrees);

  // Switches to the named state; false (and no change) if the list has none of that name.
  bool ChangeState(std::string_view name);
  const std::string& currentStateName() const { return stateName_; }
  // The state in use: the named one, else the list's first, else a default.
  const CameraState& currentState() const;
  // Jumps to the framing without smoothing (after a teleport or at the start).
  void SnapToTarget();
  // How far the camera now stands behind the pivot and beside the head: the state's distance and shoulder
  // offset, or less where something is in the way.
  float clippedDistance() const { return clippedDistance_; }
  float clippedRight() const { return clippedRight_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float dt, bool snap);
  // How far the sphere can travel from `from` along the unit `direction`, at most `length`.
  float Clearance(Vec3 from, Vec3 direction, float length);
  // Pulls `current` in to `allowed` at once, or lets it out towards it at `recoverSpeed`.
  float Follow(float current, float allowed, float dt, bool snap) const;

  std::string stateName_ = "Default";
  Vec2 lookInput_{0, 0};
  float yaw_ = 0;
  float pitch_ = 10;
  float height_ = 0;
  float distance_ = 0;
  float clippedDistance_ = 0;
  float clippedRight_ = 0;
  bool placed_ = false;
};

}  // namespace engine
