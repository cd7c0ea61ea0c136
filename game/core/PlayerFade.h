#pragma once

// The scene supplies `viewCamera` (the camera rig that follows the child); put it on the child.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Fades the child's model out as the camera comes close (a wall behind the child pushes the camera in), so the
// child never hides what is in front: fully shown from `fadeFrom` metres away, at `closestAlpha` at `fadeTo`.
class PlayerFade : public engine::Component {
  SNEAK_COMPONENT(PlayerFade)
 public:
  engine::Ref<engine::SceneObject> viewCamera;
  float fadeFrom = 1.1f;
  float fadeTo = 0.45f;
  float closestAlpha = 0.2f;
  float centreHeight = 0.8f;  // where on the child the distance is measured from

  void LateUpdate() override;
  // How opaque the child is drawn with the camera this far from it.
  float AlphaAt(float distance) const;
};
