#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"

namespace engine {

namespace {

// Ticks a snapshot of the list: an animation event may enable or disable players while the list is walked. A
// player disabled on the way is skipped; none is freed meanwhile, because destruction waits for the end of the
// frame.
template <class T, class Fn>
void TickAll(const std::vector<T*>& list, std::vector<T*>& snapshot, Fn&& tick) {
  snapshot.assign(list.begin(), list.end());
  for (T* item : snapshot) {
    if (item->isActiveAndEnabled()) tick(*item);
  }
}

}  // namespace

void AnimationSystem::PreLateUpdate() {
  const Time& time = world_.time();
  const float scaled = time.deltaTime();
  const float unscaled = time.unscaledDeltaTime();
  TickAll(animations_, animationSnapshot_, [&](Animation& a) { a.Advance(scaled); });
  TickAll(animators_, animatorSnapshot_,
          [&](Animator& a) { a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
  TickAll(directors_, directorSnapshot_, [&](PlayableDirector& d) {
    d.Advance(d.timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
  });
}

}  // namespace engine
