#include "engine/anim/AnimatorLocomotion.h"

#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Animator* AnimatorLocomotion::Target() {
  if (Animator* a = animator.Get()) return a;
  return gameObject().GetComponent<Animator>();
}

// A figure switched off and on again (or moved while it was off) starts from where it now stands.
void AnimatorLocomotion::OnEnable() { hasLast_ = false; }

void AnimatorLocomotion::Update() {
  const float dt = Time::Get().deltaTime();
  const Vec3 now = transform().position();
  if (!hasLast_) {
    last_ = now;
    hasLast_ = true;
    speed_ = 0;
  } else if (dt > 0) {
    const float moved = glm::length(Vec2(now.x - last_.x, now.z - last_.z));
    float measured = moved / dt;
    if (!std::isfinite(measured) || measured > maxSpeed) measured = 0;  // teleported
    const float blend = damping > 0 ? 1.0f - std::exp(-dt / damping) : 1.0f;
    speed_ += (measured - speed_) * blend;
    if (speed_ < 1e-4f) speed_ = 0;
    last_ = now;
  }
  if (Animator* a = Target(); a && a->HasParameter(parameter)) a->SetFloat(parameter, speed_);
}

SNEAK_REFLECT(AnimatorLocomotion, [](auto& r) {
  r.Field("animator", &AnimatorLocomotion::animator);
  r.Field("parameter", &AnimatorLocomotion::parameter);
  // Easing beyond a few seconds would leave a stopped figure walking on the spot.
  r.Field("damping", &AnimatorLocomotion::damping, content::Range{0, 5});
  r.Field("maxSpeed", &AnimatorLocomotion::maxSpeed, content::Range{0, 1000});
});

}  // namespace engine
