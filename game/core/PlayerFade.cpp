/*
 * Turns the camera's distance into an alpha and writes it to the mesh filters found under this
 * object at every LateUpdate.
 */
#include "game/core/PlayerFade.h"

#include <algorithm>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

float PlayerFade::AlphaAt(float distance) const {
  // Without a positive span the division below has no meaning, so the fade becomes a step at
  // fadeFrom.
  if (fadeFrom <= fadeTo) return distance >= fadeFrom ? 1.0f : closestAlpha;
  const float t = std::clamp((distance - fadeTo) / (fadeFrom - fadeTo), 0.0f, 1.0f);
  // With the defaults, 0.775 m gives t = 0.325 / 0.65 = 0.5 and alpha 0.2 + 0.8 * 0.5 = 0.6.
  return closestAlpha + (1 - closestAlpha) * t;
}

void PlayerFade::LateUpdate() {
  if (!viewCamera) return;
  const engine::Vec3 centre = transform().position() + engine::Vec3{0, centreHeight, 0};
  const float alpha = AlphaAt(glm::length(viewCamera->transform().position() - centre));
  for (engine::MeshFilter* f : gameObject().GetComponentsInChildren<engine::MeshFilter>()) f->color.a = alpha;
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(PlayerFade, [](auto& r) {
  r.Field("viewCamera", &PlayerFade::viewCamera);
  r.Field("fadeFrom", &PlayerFade::fadeFrom);
  r.Field("fadeTo", &PlayerFade::fadeTo);
  r.Field("closestAlpha", &PlayerFade::closestAlpha);
  r.Field("centreHeight", &PlayerFade::centreHeight);
});
