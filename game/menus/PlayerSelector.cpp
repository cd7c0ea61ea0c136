#include "game/menus/PlayerSelector.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void PlayerSelector::Awake() {
  const int s = engine::Prefs::GetInt("SelectedPlayer", 0);
  if (!obj) return;
  // A choice with no material set here (a menu with more entries than this model has sets) keeps the model's
  // own materials rather than read past the list.
  if (s < 0 || s >= static_cast<int>(CopMaterials.size())) {
    engine::Log::Warn("PlayerSelector: \"{}\" has no material set {}", gameObject().name(), s);
    return;
  }
  obj->SetMaterials(CopMaterials[static_cast<size_t>(s)].Materials);
}

SNEAK_REFLECT_RECORD(CharacterMaterials, [](auto& r) { r.Field("Materials", &CharacterMaterials::Materials); });
SNEAK_REFLECT(PlayerSelector, [](auto& r) {
  r.Field("CopMaterials", &PlayerSelector::CopMaterials);
  r.Field("obj", &PlayerSelector::obj);
});
