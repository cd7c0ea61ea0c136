/*
 * Finds the animation player on the prop, makes sure it knows the clip, and then runs an endless
 * routine that alternates the playing direction.
 */
#include "game/menus/MainMenuAnimation.h"

#include "engine/content/Reflect.h"
#include "engine/render/MeshRenderer.h"

void MainMenuAnimation::Start() {
  Anim = GetComponent<engine::Animation>();
  // A prop that is a model plays the model's own clip, known to the player as "<model>@RobotIntocar".
  if (Anim && !Anim->State(kClip)) {
    if (auto* model = GetComponent<engine::ModelInstance>(); model && model->model) {
      if (auto clip = model->model->FindClip(kClip)) Anim->AddClip(clip, kClip);
    }
  }
  StartRoutine(Loop());
}

engine::Routine MainMenuAnimation::Loop() {
  while (true) {
    if (engine::AnimationState* state = Anim ? Anim->State(kClip) : nullptr) {
      // Both halves share one state, so the speed the backward half left at -1 has to be reset.
      state->speed = 1;
      Anim->Play(kClip);
    }
    co_await engine::WaitForSeconds{3};
    if (engine::AnimationState* state = Anim ? Anim->State(kClip) : nullptr) {
      state->speed = -1;
      // Playing backwards has to begin at the clip's end; from time 0 there would be nothing left
      // to play.
      state->time = state->length();
      Anim->Play(kClip);
    }
    co_await engine::WaitForSeconds{3};
  }
}

SNEAK_REFLECT(MainMenuAnimation, [](auto& r) { r.Field("Anim", &MainMenuAnimation::Anim); });
