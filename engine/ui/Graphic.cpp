/*
 * Registers the color and hit-test flag shared by graphics with the reflection layer.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflect.h"

namespace engine::ui {

SNEAK_REFLECT(Graphic, [](auto& r) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace engine::ui
