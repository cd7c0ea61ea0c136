/*
 * Reads the stored character number when the model starts and, if it is odd and from 1 to 7, swaps
 * in the matching set of materials.
 */
#include "game/menus/GirlCostumeSelector.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "game/menus/BoyCostumeSelector.h"
#include "game/menus/CharacterSelectionManager.h"

void GirlCostumeSelector::Start() {
  engine::SkinnedMeshRenderer* renderer = FirstActiveSkinnedRenderer(gameObject());
  const int selected = engine::Prefs::GetInt(CharacterSelectionManager::SelectedCharacterPref, 0);
  if (!renderer || selected < 1 || selected > 7 || selected % 2 != 1) return;
  // Integer division drops the odd one: 5 / 2 gives 2, the third costume, the same index the boy
  // gets from 4.
  const size_t costume = static_cast<size_t>(selected / 2);
  if (costume < GirlMaterials.size()) renderer->SetMaterials(GirlMaterials[costume].Materials);
}

SNEAK_REFLECT_RECORD(Costumes, [](auto& r) { r.Field("Materials", &Costumes::Materials); });
SNEAK_REFLECT(GirlCostumeSelector, [](auto& r) { r.Field("GirlMaterials", &GirlCostumeSelector::GirlMaterials); });
