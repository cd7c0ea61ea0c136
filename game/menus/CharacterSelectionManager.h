#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

// The character selection of mode 3: eight characters (even: the boy, odd: the girl, index / 2 the costume),
// browsed with next and previous, chosen when owned, bought with "PlayerCoins" or unlocked by a rewarded video
// when not. Character 0 is always owned.
class CharacterSelectionManager : public engine::Component {
  SNEAK_COMPONENT(CharacterSelectionManager)
 public:
  engine::Ref<engine::SceneObject> SelectBTN;
  std::vector<engine::Ref<engine::SceneObject>> characters;
  std::vector<int> caractersprices;
  engine::Ref<engine::SceneObject> notEnoughCoinsBar;
  engine::Ref<engine::ui::Text> buytext;
  engine::Ref<engine::SceneObject> BuyButton;
  engine::Ref<engine::SceneObject> WatchVideoToUnlockCharacter;
  int i = 0;
  static constexpr std::string_view CharactersPref = "Character";
  static constexpr std::string_view SelectedCharacterPref = "SelectedCharacter";

  void Start() override { RefreshCharacterScreen(); }

  void nextCharacter();
  void previousCharacter();
  void selectcurrentCharacter();
  void purchaseCharacter();
  void WatchVideoAd_To_UnlockThisCharacter();
  void GiveRewardAfterVideoAd_UnlockCharacter();
  void RefreshCharacterScreen();

  static bool IsOwned(int index);

 private:
  void ShowEntry(int index);
  void ShowPrice();
  void ShowOnly(int index);
  void Unlock();
};
