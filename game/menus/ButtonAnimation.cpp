/*
 * Turns the object through 360 degrees on each enable and squares its rotation when the tween
 * completes.
 */
#include "game/menus/ButtonAnimation.h"

#include "engine/content/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void ButtonAnimation::OnEnable() {
  // The callback tests a Ref, since the object may be gone when the tween ends.
  engine::Ref<ButtonAnimation> self(this);
  engine::tween::RotateBy(gameObject(), {0, 0, 360}, kSpinSeconds).SetRealTime().OnComplete([self] {
    if (self) self->resetObject();
  });
}

void ButtonAnimation::resetObject() { transform().SetRotation(engine::math::Identity()); }

SNEAK_REFLECT(ButtonAnimation, [](auto& r) { r.Method("resetObject", &ButtonAnimation::resetObject); });
