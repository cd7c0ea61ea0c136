#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// Tells an animator how fast its figure goes over the ground, so that its controller's transitions pick idle,
// walk or run: a walker pushed along by its navigation agent or the child moved by its character controller
// walks while it moves and stands still when it stops, instead of gliding across the floor in its idle pose.
//
// Each frame it measures how far its object moved across the ground (height is left out, so falling and stairs
// do not count) and writes the speed in metres per second to the float `parameter`, eased over `damping`
// seconds so that one short frame does not flicker the figure between walk and idle. A jump faster than
// `maxSpeed` is a teleport (the child put down at the car wash) and reads as standing still. While the game is
// paused (no game time passes) the speed is left as it was.
class AnimatorLocomotion : public Component {
  SNEAK_COMPONENT(AnimatorLocomotion)

 public:
  Ref<Animator> animator;  // empty: the animator on the same object
  std::string parameter = "Speed";
  float damping = 0.1f;  // seconds to close most of the way to a new speed (0: at once)
  float maxSpeed = 20;   // metres per second; anything faster is a teleport

  // The eased speed last written (metres per second).
  float speed() const { return speed_; }

  void OnEnable() override;
  void Update() override;

 private:
  Animator* Target();

  Vec3 last_{0, 0, 0};
  bool hasLast_ = false;
  float speed_ = 0;
};

}  // namespace engine
