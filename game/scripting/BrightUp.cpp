#include "game/scripting/BrightUp.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void BrightUp::OnEnable() {
  image = GetComponent<engine::ui::Image>();
  currentTrans = 255;
  if (image) image->SetEnabled(true);
}

// After every other frame's work, so the first frame of the scene is already covered.
void BrightUp::LateUpdate() {
  if (currentTrans > 0) {
    if (image) image->color = engine::Color{0, 0, 0, currentTrans / 255.0f};
    currentTrans -= kStep;
  } else if (isDestroyed) {
    world().Destroy(&gameObject());
  } else if (image) {
    image->SetEnabled(false);
  }
}

SNEAK_REFLECT(BrightUp, [](auto& r) {
  r.Field("isDestroyed", &BrightUp::isDestroyed);
  r.Field("currentTrans", &BrightUp::currentTrans);
});
