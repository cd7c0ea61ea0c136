/*
 * Turns the previewed model while the pointer is dragged. OnDrag works on `playerTransform`, so a
 * new `player` takes effect only once ChangePlayer has run.
 */
#include "game/menus/dragRotation.h"

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void dragRotation::OnDrag(const engine::ui::PointerEventData& data) {
  if (!playerTransform) return;
  engine::Transform& t = playerTransform->transform();
  const float degrees = -data.delta.x * speed * engine::Time::Get().deltaTime();
  // The turn multiplies from the left because its axis, t.up(), is a world-space direction.
  t.SetRotation(engine::math::AngleAxis(degrees, t.up()) * t.rotation());
}

SNEAK_REFLECT(dragRotation, [](auto& r) {
  r.Field("player", &dragRotation::player);
  r.Field("speed", &dragRotation::speed);
  r.Method("ChangePlayer", &dragRotation::ChangePlayer);
});
