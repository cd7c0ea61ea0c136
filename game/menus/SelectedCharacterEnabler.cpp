/*
 * Applies the stored character choice each time the object is enabled, so a choice changed in
 * between shows at the next enable.
 */
#include "game/menus/SelectedCharacterEnabler.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "game/menus/CharacterSelectionManager.h"

void SelectedCharacterEnabler::OnEnable() {
  // Only the lowest bit counts: 0 and 2 pick the boy, 1 and 3 the girl, and a key not stored yet
  // reads as 0, the boy.
  const bool girl = (engine::Prefs::GetInt(CharacterSelectionManager::SelectedCharacterPref, 0) & 1) != 0;
  engine::Ref<engine::SceneObject>& shown = girl ? girlcharacter : boycharacter;
  engine::Ref<engine::SceneObject>& hidden = girl ? boycharacter : girlcharacter;
  if (shown) shown->SetActive(true);
  if (parentAnimator) parentAnimator->SetAvatar(girl ? girlcharacteravatar : boycharacteravatar);
  if (hidden) hidden->SetActive(false);
}

SNEAK_REFLECT(SelectedCharacterEnabler, [](auto& r) {
  r.Field("boycharacter", &SelectedCharacterEnabler::boycharacter);
  r.Field("girlcharacter", &SelectedCharacterEnabler::girlcharacter);
  r.Field("boycharacteravatar", &SelectedCharacterEnabler::boycharacteravatar);
  r.Field("girlcharacteravatar", &SelectedCharacterEnabler::girlcharacteravatar);
  r.Field("parentAnimator", &SelectedCharacterEnabler::parentAnimator);
});
