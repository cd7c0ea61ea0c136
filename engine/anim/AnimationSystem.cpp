#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"

namespace engine {

namespace {

// Ticks a snapshot of the list: a callback may enable or disable players while the list is walked. A player
// disabled on the way is skipped (destruction waits for the end of the frame, so the pointers stay good).
template <class T, class Fn>
void TickAll(const std::vector<T*>& list, Fn&& tick) {
  if (list.empty()) return;
  std::vector<T*> snapshot = list;
  for (T* item : snapshot) {
    if (std::find(list.begin(), list.end(), item) == list.end()) continue;
    if (item->isActiveAndEnabled()) tick(*item);
  }
}

}  // namespace

void AnimationSystem::PreLateUpdate() {
  const Time& time = world_.time();
  const float scaled = time.deltaTime();
  const float unscaled = time.unscaledDeltaTime();
  TickAll(animations_, [&](Animation& a) { a.Advance(scaled); });
  TickAll(animators_,
          [&](Animator& a) { a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
  TickAll(directors_, [&](PlayableDirector& d) {
    d.Advance(d.timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
  });
}

}  // namespace engine
