/*
 * Moves a camera behind one object of a list and changes to the next on a timer. Update advances
 * the timer and `targetIndex`; LateUpdate reads that index, eases heading and height separately,
 * then places and aims the camera. No heading is stored between frames: it is read back from the
 * camera's own rotation.
 */
#include "game/menus/SmoothFollowMainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// The heading of a rotation about the vertical axis, in degrees: where its forward points on the ground.
float Heading(const engine::Quat& rotation) {
  // With x as the first argument of atan2, a forward of (0, 0, 1) gives 0 degrees and (1, 0, 0)
  // gives 90.
  const engine::Vec3 f = rotation * engine::math::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

float SmoothFollowMainMenu::DeltaAngle(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 10 to 350 is 340,
  // which becomes -20. Exactly -180 comes out as 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

void SmoothFollowMainMenu::Update() {
  switchTime += engine::Time::Get().deltaTime();
  if (switchTime >= targetSwitchTime) {
    switchTime = 0;
    ++targetIndex;
    // An empty list also ends here with index 0, which LateUpdate rejects before using it.
    if (targetIndex >= static_cast<int>(target.size())) targetIndex = 0;
  }
}

void SmoothFollowMainMenu::LateUpdate() {
  if (targetIndex < 0 || targetIndex >= static_cast<int>(target.size()) || !target[static_cast<size_t>(targetIndex)]) {
    return;
  }
  const engine::Transform& followed = target[static_cast<size_t>(targetIndex)]->transform();
  const float dt = engine::Time::Get().deltaTime();
  engine::Transform& self = transform();

  const float wantedHeading = Heading(followed.rotation());
  const float wantedHeight = followed.position().y + height;
  const float currentHeading = Heading(self.rotation());
  const float currentHeight = self.position().y;

  // The clamp keeps a long frame from swinging past the target: damping 3 over 0.5 s gives 1.5,
  // cut to 1, which lands exactly on the wanted heading.
  const float turn = std::clamp(rotationDamping * dt, 0.0f, 1.0f);
  const float heading = currentHeading + DeltaAngle(currentHeading, wantedHeading) * turn;
  const float rise = std::clamp(heightDamping * dt, 0.0f, 1.0f);
  const float newHeight = currentHeight + (wantedHeight - currentHeight) * rise;

  engine::Vec3 position =
      followed.position() - distance * (engine::math::AngleAxis(heading, engine::math::kUp) * engine::math::kForward);
  position.y = newHeight;
  // The position must be set before LookAt, which aims from it; the resulting rotation is the
  // heading the next frame starts from.
  self.SetPosition(position);
  self.LookAt(followed.position());
}

void SmoothFollowMainMenu::switchTarget() {
  if (target.empty()) {
    target.push_back(extraTarget);
  } else {
    // The first entry is replaced, not pushed down, so the list keeps its length and `targetIndex`
    // stays valid.
    target[0] = extraTarget;
  }
}

SNEAK_REFLECT(SmoothFollowMainMenu, [](auto& r) {
  r.Field("target", &SmoothFollowMainMenu::target);
  r.Field("distance", &SmoothFollowMainMenu::distance);
  r.Field("height", &SmoothFollowMainMenu::height);
  r.Field("heightDamping", &SmoothFollowMainMenu::heightDamping);
  r.Field("rotationDamping", &SmoothFollowMainMenu::rotationDamping);
  r.Field("targetIndex", &SmoothFollowMainMenu::targetIndex);
  r.Field("targetSwitchTime", &SmoothFollowMainMenu::targetSwitchTime);
  r.Field("switchTime", &SmoothFollowMainMenu::switchTime);
  r.Field("extraTarget", &SmoothFollowMainMenu::extraTarget);
  r.Method("switchTarget", &SmoothFollowMainMenu::switchTarget);
});
