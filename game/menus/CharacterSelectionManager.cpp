/*
 * Moves the index `i` through the roster and keeps the shown model, the price and the buttons in
 * step with it. Ownership is stored as one integer per character, apart from the selected
 * character, which is written only when the player confirms it. Buying with coins and watching a
 * rewarded video both end in Unlock(), which stores ownership for the current `i`.
 * RefreshCharacterScreen() sets the starting state from the store, and the browsing methods change
 * only `i` and the screen.
 */
#include "game/menus/CharacterSelectionManager.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/updatecoinsui.h"
#include "game/services/AdsManagerWrapper.h"

namespace {
// One key per character: index 3 gives "Character3".
std::string OwnershipKey(int index) {
  return std::string(CharacterSelectionManager::CharactersPref) + std::to_string(index);
}
// An unset reference is skipped, so a scene may leave out any of these objects.
void Show(engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// A character never unlocked has no stored value and reads as 0, so not owned.
bool CharacterSelectionManager::IsOwned(int index) { return engine::Prefs::GetInt(OwnershipKey(index), 0) == 1; }

// One flag drives all three buttons, so the two ways to unlock and the select button are never
// offered together.
void CharacterSelectionManager::ShowEntry(int index) {
  const bool owned = IsOwned(index);
  Show(BuyButton, !owned);
  Show(WatchVideoToUnlockCharacter, !owned);
  Show(SelectBTN, owned);
}

void CharacterSelectionManager::ShowPrice() {
  // An entry without a price leaves the text as it was.
  if (buytext && i >= 0 && i < static_cast<int>(caractersprices.size())) {
    buytext->SetText(std::to_string(caractersprices[static_cast<size_t>(i)]));
  }
}

void CharacterSelectionManager::ShowOnly(int index) {
  for (size_t k = 0; k < characters.size(); ++k) Show(characters[k], static_cast<int>(k) == index);
}

void CharacterSelectionManager::RefreshCharacterScreen() {
  // Must come before ShowEntry() reads ownership, or a fresh store would offer the first character
  // for sale.
  engine::Prefs::SetInt(OwnershipKey(0), 1);
  i = engine::Prefs::GetInt(SelectedCharacterPref, 0);
  // A stored choice outside the roster (a store edited by hand, a roster that shrank) shows the first entry.
  if (i < 0 || i >= static_cast<int>(characters.size())) i = 0;
  if (static_cast<size_t>(i) < characters.size()) Show(characters[static_cast<size_t>(i)], true);
  ShowEntry(i);
  if (!IsOwned(i)) ShowPrice();
}

void CharacterSelectionManager::nextCharacter() {
  const int last = static_cast<int>(characters.size()) - 1;
  // Wraps at the end: with eight characters `last` is 7, and next from 7 goes to 0.
  i = i >= last ? 0 : i + 1;
  ShowPrice();
  ShowOnly(i);
  ShowEntry(i);
}

void CharacterSelectionManager::previousCharacter() {
  const int last = static_cast<int>(characters.size()) - 1;
  // Wraps the other way: previous from 0 goes to 7 when there are eight.
  i = i <= 0 ? last : i - 1;
  ShowPrice();
  ShowOnly(i);
  ShowEntry(i);
}

void CharacterSelectionManager::selectcurrentCharacter() {
  // Does not test ownership itself; it relies on the select button showing only for owned entries.
  // The costume selectors read this value when their models start.
  engine::Prefs::SetInt(SelectedCharacterPref, i);
  MainMenuUIHandler::Instance().openLevelSelection();
}

void CharacterSelectionManager::purchaseCharacter() {
  const int coins = engine::Prefs::GetInt("PlayerCoins", 0);
  const int price =
      i >= 0 && i < static_cast<int>(caractersprices.size()) ? caractersprices[static_cast<size_t>(i)] : 0;
  // Having exactly the price is enough: 100 coins buy an entry priced 100.
  if (coins < price) {
    Show(notEnoughCoinsBar, true);
    return;
  }
  // Only one branch runs, so the price is taken through the counter or straight from the store,
  // not both.
  if (updatecoinsui* counter = updatecoinsui::instance.Get()) {
    counter->updatingMinus(price);
  } else {
    engine::Prefs::SetInt("PlayerCoins", coins - price);  // no counter in this scene: the balance still drops
  }
  Unlock();
}

void CharacterSelectionManager::WatchVideoAd_To_UnlockThisCharacter() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return;
  // The ad manager outlives this screen: a reward that arrives after the menu has gone unlocks nothing.
  engine::Ref<CharacterSelectionManager> self(this);
  ads->ShowRewardedVideo([self] {
    if (self) self->GiveRewardAfterVideoAd_UnlockCharacter();
  });
}

void CharacterSelectionManager::GiveRewardAfterVideoAd_UnlockCharacter() { Unlock(); }

// Swaps the buttons as ShowEntry() would for an owned entry. The stored selection stays as it was,
// so the player still has to press select.
void CharacterSelectionManager::Unlock() {
  engine::Prefs::SetInt(OwnershipKey(i), 1);
  Show(BuyButton, false);
  Show(WatchVideoToUnlockCharacter, false);
  Show(SelectBTN, true);
}

SNEAK_REFLECT(CharacterSelectionManager, [](auto& r) {
  r.Field("SelectBTN", &CharacterSelectionManager::SelectBTN);
  r.Field("characters", &CharacterSelectionManager::characters);
  r.Field("caractersprices", &CharacterSelectionManager::caractersprices);
  r.Field("notEnoughCoinsBar", &CharacterSelectionManager::notEnoughCoinsBar);
  r.Field("buytext", &CharacterSelectionManager::buytext);
  r.Field("BuyButton", &CharacterSelectionManager::BuyButton);
  r.Field("WatchVideoToUnlockCharacter", &CharacterSelectionManager::WatchVideoToUnlockCharacter);
  r.Field("i", &CharacterSelectionManager::i);
  r.Method("nextCharacter", &CharacterSelectionManager::nextCharacter);
  r.Method("previousCharacter", &CharacterSelectionManager::previousCharacter);
  r.Method("selectcurrentCharacter", &CharacterSelectionManager::selectcurrentCharacter);
  r.Method("purchaseCharacter", &CharacterSelectionManager::purchaseCharacter);
  r.Method("WatchVideoAd_To_UnlockThisCharacter", &CharacterSelectionManager::WatchVideoAd_To_UnlockThisCharacter);
  r.Method("GiveRewardAfterVideoAd_UnlockCharacter",
           &CharacterSelectionManager::GiveRewardAfterVideoAd_UnlockCharacter);
  r.Method("RefreshCharacterScreen", &CharacterSelectionManager::RefreshCharacterScreen);
});
