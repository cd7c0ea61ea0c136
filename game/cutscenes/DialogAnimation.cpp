/*
 * Slides the panel in on every enable and out on request, drawing a side separately for each. The
 * object stays active until the outward tween completes, and enabling it again starts the next
 * slide in.
 */
#include "game/cutscenes/DialogAnimation.h"

#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Hash.h"
#include "engine/ui/Screen.h"

namespace hash = engine::tween::hash;

// The sides are almost equally likely: of the 9999 numbers, 2499 give 0 and 2500 give each of the
// others.
int DialogAnimation::DrawSide() { return engine::Random::Get().Range(1, 10000) % 4; }

void DialogAnimation::OnEnable() {
  const int side = DrawSide();
  // An earlier exit left the panel off screen, so it is centred first: MoveFrom ends where the
  // panel stands.
  transform().SetLocalPosition({0, 0, 0});
  const engine::Vec2 screen = engine::ui::Screen::Of(world()).size();
  // Screen coordinates: x from the left edge, y from the bottom edge. Only the named axis moves.
  hash::Args from{.time = kSlideInSeconds};
  switch (side) {
    case 0: from.x = screen.x; break;
    case 1: from.x = 0.0f; break;
    case 2: from.y = 0.0f; break;
    default: from.y = screen.y; break;
  }
  hash::MoveFrom(gameObject(), from);
}

void DialogAnimation::exitAnimation() {
  const int side = DrawSide();
  const engine::Vec2 screen = engine::ui::Screen::Of(world()).size();
  hash::Args to{.time = kSlideOutSeconds, .oncomplete = [this] { hideObject(); }};
  // Here 0 leaves to the left, although on entry 0 comes from the right: on a screen 1920 wide it
  // heads for x = -3840.
  switch (side) {
    case 0: to.x = -2 * screen.x; break;
    case 1: to.x = 2 * screen.x; break;
    case 2: to.y = -2 * screen.y; break;
    default: to.y = 2 * screen.y; break;
  }
  hash::MoveTo(gameObject(), to);
}

void DialogAnimation::hideObject() { gameObject().SetActive(false); }

SNEAK_REFLECT(DialogAnimation, [](auto& r) {
  r.Method("exitAnimation", &DialogAnimation::exitAnimation);
  r.Method("hideObject", &DialogAnimation::hideObject);
});
