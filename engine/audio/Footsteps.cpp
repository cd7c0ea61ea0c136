/*
 * Turns horizontal movement into step sounds: Update adds up the distance, and PlayStep picks a
 * clip and hands it to the AudioSource that Source finds or adds. OnEnable takes a fresh starting
 * position, so movement made while disabled does not count.
 */
#include "engine/audio/Footsteps.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

AudioSource* Footsteps::Source() {
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    source = &gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
  return source;
}

void Footsteps::Awake() { Source(); }

void Footsteps::OnEnable() {
  lastPosition_ = transform().position();
  travelled_ = 0;
}

void Footsteps::Update() {
  const Vec3 now = transform().position();
  const Vec2 moved{now.x - lastPosition_.x, now.z - lastPosition_.z};
  lastPosition_ = now;
  travelled_ += glm::length(moved);
  // The remainder carries over, so steps keep an even rhythm whatever the frame rate.
  if (stepDistance > 0 && travelled_ >= stepDistance) {
    // With stepDistance 0.7 and 1.5 travelled, one step sounds and about 0.1 is kept; extra whole
    // steps within a frame are dropped.
    travelled_ = std::fmod(travelled_, stepDistance);
    PlayStep();
  }
}

void Footsteps::Step() {
  travelled_ = 0;
  PlayStep();
}

void Footsteps::PlayStep() {
  if (clips.empty()) return;
  int pick = world().random().Range(0, static_cast<int>(clips.size()));
  // A repeat moves on to the next clip, wrapping at the end: 2 of 3 clips becomes 0.
  if (clips.size() > 1 && pick == lastClip_) pick = (pick + 1) % static_cast<int>(clips.size());
  lastClip_ = pick;
  ++stepsPlayed_;
  Source()->PlayOneShot(clips[pick], volume);
}

SNEAK_REFLECT(Footsteps, [](auto& r) {
  r.Field("volume", &Footsteps::volume);
  r.Field("stepDistance", &Footsteps::stepDistance);
  r.Field("clips", &Footsteps::clips);
  r.Method("Step", &Footsteps::Step);
});

}  // namespace engine
