#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Shakes its object (a camera, or the lens under a camera rig) for a moment: every frame the pose is the
// start pose plus noise of `shakeIntensity`, which decays by `shakeDecay` a frame until it is gone (25 frames
// with the defaults). The pose is the object's own, relative to its parent (the world's, for an object at the
// root), so a lens shaken under a rig that follows the player moves with the rig. The object keeps the last
// shaken pose; a call while a shake runs re-captures the start pose and starts no second shake.
class ShakeCamera : public engine::Component {
  SNEAK_COMPONENT(ShakeCamera)
 public:
  bool shakePosition = false;
  bool shakeRotation = false;
  float shakeIntensity = 0.5f;
  float shakeDecay = 0.02f;
  engine::Vec3 originPosition{0, 0, 0};
  engine::Quat originRotation{1, 0, 0, 0};
  bool isShakeRunning = false;

  void DoShake();
  engine::Routine ProcessShake();
};
