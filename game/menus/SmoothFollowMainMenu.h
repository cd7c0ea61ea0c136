#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The menu camera: stays `distance` behind and `height` above its target, swinging round to the target's
// heading and easing to its height, and moves on to the next target every `targetSwitchTime` seconds.
class SmoothFollowMainMenu : public engine::Component {
  SNEAK_COMPONENT(SmoothFollowMainMenu)
 public:
  std::vector<engine::Ref<engine::SceneObject>> target;
  float distance = 20;
  float height = 12;
  float heightDamping = 2;
  float rotationDamping = 3;
  int targetIndex = 0;
  float targetSwitchTime = 5;
  float switchTime = 0;
  engine::Ref<engine::SceneObject> extraTarget;

  void Update() override;
  void LateUpdate() override;

  // Puts `extraTarget` in the first place of the list.
  void switchTarget();

  // The signed difference b - a of two headings, wrapped into -180..180 degrees: 350 is -10.
  static float DeltaAngle(float a, float b);
};
