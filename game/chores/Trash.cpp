/*
 * Marks the piece as picked, then starts two tweens that run side by side.
 */
#include "game/chores/Trash.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void Trash::PickMe() {
  // Set before the tweens finish, so TrashHandler counts the piece straight away.
  isPicked = true;
  engine::tween::ScaleTo(gameObject(), engine::Vec3(0), kShrinkSeconds);
  if (MyDustbin) engine::tween::MoveTo(gameObject(), MyDustbin->transform().position(), kFlySeconds);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(Trash, [](auto& r) {
  r.Field("MyDustbin", &Trash::MyDustbin);
  r.Field("isPicked", &Trash::isPicked);
  r.Method("PickMe", &Trash::PickMe);
});
