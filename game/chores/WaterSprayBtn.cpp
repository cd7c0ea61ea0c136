/*
 * Drives the spray from one flag: SprayOnOff only flips isButtonHeld, and the next Update brings
 * the sound, the particles and the animator speed into line with it.
 */
#include "game/chores/WaterSprayBtn.h"

#include "engine/core/SceneObject.h"

void WaterSprayBtn::Update() {
  if (isButtonHeld) {
    // This branch runs every frame while on, hence the isPlaying test.
    if (audioSource && !audioSource->isPlaying()) audioSource->Play();
    for (const engine::Ref<engine::ParticleSystem>& water : waterParticles) {
      // A system on an inactive object is passed over; if activated while spraying, a later Update
      // starts it.
      if (water && water->gameObject().activeInHierarchy() && !water->isPlaying()) water->Play();
    }
    if (mopAnimator) mopAnimator->speed = 1;
  } else {
    if (audioSource) audioSource->Stop();
    for (const engine::Ref<engine::ParticleSystem>& water : waterParticles) {
      if (water) water->Stop();
    }
    if (mopAnimator) mopAnimator->speed = 0;
  }
}

void WaterSprayBtn::SprayOnOff() { isButtonHeld = !isButtonHeld; }

#include "engine/content/Reflect.h"

SNEAK_REFLECT(WaterSprayBtn, [](auto& r) {
  r.Field("mopAnimator", &WaterSprayBtn::mopAnimator);
  r.Field("mop", &WaterSprayBtn::mop);
  r.Field("waterParticles", &WaterSprayBtn::waterParticles);
  r.Field("audioSource", &WaterSprayBtn::audioSource);
  r.Method("SprayOnOff", &WaterSprayBtn::SprayOnOff);
});
