/*
 * Turns the stored character number into an index into the material list when the model starts,
 * and puts that material on the first active skinned renderer. The renderer search is a free
 * function because the girl's selector uses it too.
 */
#include "game/menus/BoyCostumeSelector.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/menus/CharacterSelectionManager.h"

engine::SkinnedMeshRenderer* FirstActiveSkinnedRenderer(engine::SceneObject& object) {
  for (engine::SkinnedMeshRenderer* r : object.GetComponents<engine::SkinnedMeshRenderer>()) {
    if (r->isActiveAndEnabled()) return r;
  }
  for (engine::SkinnedMeshRenderer* r : object.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    if (r->isActiveAndEnabled()) return r;
  }
  return nullptr;
}

void BoyCostumeSelector::Start() {
  engine::SkinnedMeshRenderer* renderer = FirstActiveSkinnedRenderer(gameObject());
  const int selected = engine::Prefs::GetInt(CharacterSelectionManager::SelectedCharacterPref, 0);
  if (!renderer || selected < 0 || selected > 6 || selected % 2 != 0) return;
  // Even numbers halve to the costume: a stored 4 gives 2, the third material. A list too short
  // for it leaves the model unchanged.
  const size_t costume = static_cast<size_t>(selected / 2);
  if (costume < BoyMaterials.size()) renderer->SetMaterial(BoyMaterials[costume]);
}

SNEAK_REFLECT(BoyCostumeSelector, [](auto& r) { r.Field("BoyMaterials", &BoyCostumeSelector::BoyMaterials); });
