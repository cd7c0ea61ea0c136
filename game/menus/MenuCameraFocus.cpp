/*
 * Points the camera follower at a single object while this component is enabled and gives it back
 * its earlier targets afterwards.
 */
#include "game/menus/MenuCameraFocus.h"

#include "engine/content/Reflect.h"

void MenuCameraFocus::OnEnable() {
  // Without the `focused_` test, a repeated enable would save the focus itself as the list to
  // restore.
  if (!follow || !focus || focused_) return;
  saved_ = follow->target;
  savedIndex_ = follow->targetIndex;
  follow->target = {focus};
  follow->targetIndex = 0;
  follow->switchTime = 0;
  focused_ = true;
}

void MenuCameraFocus::OnDisable() {
  if (!focused_) return;
  focused_ = false;
  if (!follow) return;
  follow->target = saved_;
  // The remainder keeps the index inside the list: 5 with three targets gives 2. An empty list is
  // handled apart, as a remainder by zero is undefined.
  follow->targetIndex = saved_.empty() ? 0 : savedIndex_ % static_cast<int>(saved_.size());
  follow->switchTime = 0;
}

SNEAK_REFLECT(MenuCameraFocus, [](auto& r) {
  r.Field("follow", &MenuCameraFocus::follow);
  r.Field("focus", &MenuCameraFocus::focus);
});
