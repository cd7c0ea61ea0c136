#include "game/menus/MainMenuAnimation.h"

#include "engine/content/Reflect.h"

void MainMenuAnimation::Start() {
  Anim = GetComponent<engine::Animation>();
  StartRoutine(Loop());
}

engine::Routine MainMenuAnimation::Loop() {
  while (true) {
    if (engine::AnimationState* state = Anim ? Anim->State(kClip) : nullptr) {
      state->speed = 1;
      Anim->Play(kClip);
    }
    co_await engine::WaitForSeconds{3};
    if (engine::AnimationState* state = Anim ? Anim->State(kClip) : nullptr) {
      state->speed = -1;
      state->time = state->length();
      Anim->Play(kClip);
    }
    co_await engine::WaitForSeconds{3};
  }
}

SNEAK_REFLECT(MainMenuAnimation, [](auto& r) { r.Field("Anim", &MainMenuAnimation::Anim); });
