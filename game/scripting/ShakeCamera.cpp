/*
 * Adds fading random noise to an object's local pose. `DoShake` stores the pose in the origin
 * fields, then starts `ProcessShake`, which offsets that stored pose once a frame; as the noise is
 * not added to the previous frame's result, it does not build up.
 */
#include "game/scripting/ShakeCamera.h"

#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void ShakeCamera::DoShake() {
  originPosition = transform().localPosition();
  originRotation = transform().localRotation();
  StartRoutine(ProcessShake());
}

engine::Routine ShakeCamera::ProcessShake() {
  // The running shake reads the origin fields every frame, so a repeated `DoShake` moves its
  // centre although this second routine ends here.
  if (isShakeRunning) co_return;
  isShakeRunning = true;
  // The fading happens on a copy, which leaves `shakeIntensity` intact for the next shake.
  float current = shakeIntensity;
  engine::Random& random = engine::Random::Get();
  while (current > 0) {
    if (shakePosition) transform().SetLocalPosition(originPosition + random.insideUnitSphere() * current);
    // At the default intensity of 0.5, the factor 0.2 limits each component's noise to 0.1 either
    // way.
    if (shakeRotation) {
      // The four components each get their own noise, drawn in the order x, y, z, w (the transform keeps the
      // rotation normalised, as it keeps every rotation).
      const float x = originRotation.x + random.Range(-current, current) * 0.2f;
      const float y = originRotation.y + random.Range(-current, current) * 0.2f;
      const float z = originRotation.z + random.Range(-current, current) * 0.2f;
      const float w = originRotation.w + random.Range(-current, current) * 0.2f;
      transform().SetLocalRotation(engine::Quat(w, x, y, z));
    }
    // The decay is per frame, not per second, so it must be above zero for the loop to end, and a
    // higher frame rate makes the shake shorter.
    current -= shakeDecay;
    co_await engine::NextFrame{};
  }
  isShakeRunning = false;
}

SNEAK_REFLECT(ShakeCamera, [](auto& r) {
  r.Field("shakePosition", &ShakeCamera::shakePosition);
  r.Field("shakeRotation", &ShakeCamera::shakeRotation);
  r.Field("shakeIntensity", &ShakeCamera::shakeIntensity);
  r.Field("shakeDecay", &ShakeCamera::shakeDecay);
  r.Field("isShakeRunning", &ShakeCamera::isShakeRunning);
  r.Method("DoShake", &ShakeCamera::DoShake);
});
