/*
 * Lowers the image's alpha while the flag is set. The step is scaled by the frame time, so a 0.02
 * second frame takes off 0.002.
 */
#include "game/boot/LoadingScriptNew.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"

void LoadingScriptNew::Update() {
  if (!isloadingactive || !Loading) return;
  Loading->color.a -= 0.1f * world().time().deltaTime();
}

SNEAK_REFLECT(LoadingScriptNew, [](auto& r) {
  r.Field("Loading", &LoadingScriptNew::Loading);
  r.Field("isloadingactive", &LoadingScriptNew::isloadingactive);
  r.Method("LoadingTranspaernt", &LoadingScriptNew::LoadingTranspaernt);
});
