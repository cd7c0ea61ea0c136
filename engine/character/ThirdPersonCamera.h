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
// current camera state, and pulls in in front of walls so the character stays in view. The render module's
// Camera on the same object just draws from wherever the rig put it.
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

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float dt, bool snap);

  std::string stateName_ = "Default";
  Vec2 lookInput_{0, 0};
  float yaw_ = 0;
  float pitch_ = 10;
  float height_ = 0;
  float distance_ = 0;
  bool placed_ = false;
};

}  // namespace engine
