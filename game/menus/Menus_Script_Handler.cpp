/*
 * Leads the player from the main screen through character and level selection to the Loading
 * scene, keeping coins, ownership and choices in Prefs. Start seeds a first run, opens all levels
 * and restores the saved character; button methods then switch the panels. Browsing changes only
 * characterIndex until SelectCharacterButton saves it and has levelCheck repaint the level
 * buttons. The sound and music switches are kept in Constant, where a true music status means the
 * menu music is silent.
 */
#include "game/menus/Menus_Script_Handler.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/boot/LoadingSce.h"
#include "game/menus/Constant.h"

namespace {
using engine::Prefs;

void Show(engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void Face(engine::SceneObject& button, size_t child, bool shown) {
  if (child < button.children().size()) button.children()[child]->SetActive(shown);
}
}  // namespace

void Menus_Script_Handler::Awake() {
  // Puts the time scale back to 1, whatever value an earlier scene left.
  world().time().SetTimeScale(1);
  const engine::content::Settings& settings = engine::content::Settings::Get();
  if (storeURL.empty()) storeURL = settings.GetString("links.rateUs");
  if (moreAppsURL.empty()) moreAppsURL = settings.GetString("links.moreApps");
}

void Menus_Script_Handler::Start() {
  // A first run sets the balance to 1000 and marks every listed character as owned. A character
  // added to the list later has no flag in an existing save and must be bought.
  if (Prefs::GetInt("FirstTimeCoins", 0) == 0) {
    Prefs::SetInt("Coins", 1000);
    Prefs::SetInt("FirstTimeCoins", 1);
    for (size_t k = 0; k < characters.size(); ++k) Prefs::SetInt("Character" + std::to_string(k), 1);
  }
  // Written on each start, so the unlock count equals the number of level buttons and levelCheck
  // opens them all.
  Prefs::SetInt("unlockLevel", static_cast<int>(level.size()));
  if (CoinsMainMenu) CoinsMainMenu->SetText(std::to_string(Prefs::GetInt("Coins", 0)));
  characterIndex = Prefs::GetInt("SelectedPlayer", 0);
  // The saved index is checked here because ShowCharacter uses at(), which throws when it is out
  // of range.
  if (characterIndex >= 0 && characterIndex < static_cast<int>(characters.size())) ShowCharacter(characterIndex);
  // The status is inverted on purpose: true means music off, as OnMusicPressed also treats it.
  PlayMenuMusic(!Constant::GetMusicStatus());
}

void Menus_Script_Handler::PlayMenuMusic(bool play) {
  if (!MenuMusic) return;
  auto* source = MenuMusic->GetComponent<engine::AudioSource>();
  if (!source) return;
  if (play) {
    source->Play();
  } else {
    source->Stop();
  }
}

void Menus_Script_Handler::playButton() {
  Show(main_menu_screen, false);
  Show(CharacterSelectPanel, true);
}

// Wraps at the end as PreviousCharacter does at the start: with 4 characters, next from 3 gives 0
// and previous from 0 gives 3.
void Menus_Script_Handler::NextCharacter() {
  const int n = static_cast<int>(characters.size());
  if (n == 0) return;
  characterIndex = characterIndex + 1 >= n ? 0 : characterIndex + 1;
  CharacterChangeCheck(characterIndex);
}

void Menus_Script_Handler::PreviousCharacter() {
  const int n = static_cast<int>(characters.size());
  if (n == 0) return;
  characterIndex = characterIndex - 1 < 0 ? n - 1 : characterIndex - 1;
  CharacterChangeCheck(characterIndex);
}

void Menus_Script_Handler::ShowCharacter(int index) {
  for (auto& c : characters) Show(c, false);
  Show(characters.at(static_cast<size_t>(index)), true);
}

void Menus_Script_Handler::CharacterChangeCheck(int index) {
  ShowCharacter(index);
  // Index 0 is owned without a flag; the others need a stored 1, for example under Character3 for
  // index 3.
  const bool owned = index == 0 || Prefs::GetInt("Character" + std::to_string(index), 0) == 1;
  Show(BuyCharButton, !owned);
  Show(SelectCharButton, owned);
  Show(CharPriceText, !owned);
  if (!owned && CharPriceText && index < static_cast<int>(charPrice.size())) {
    // CharPriceText refers to the whole object that is shown or hidden, so its Text component has
    // to be looked up before the price can be written.
    if (auto* text = CharPriceText->GetComponent<engine::ui::Text>())
      text->SetText(std::to_string(charPrice[static_cast<size_t>(index)]));
  }
}

// Charges for the character on display; at() throws before anything is saved if it has no price. A
// balance equal to the price is enough. Buying stores ownership but does not select the character,
// which is left to SelectCharacterButton.
void Menus_Script_Handler::BuyCharacter() {
  const int price = charPrice.at(static_cast<size_t>(characterIndex));
  const int coins = Prefs::GetInt("Coins", 0);
  if (coins < price) {
    Show(NotEnoughMoney, true);
    StartRoutine(HideNotEnoughMoney());
  } else {
    Prefs::SetInt("Coins", coins - price);
    Show(BuyCharButton, false);
    Show(SelectCharButton, true);
    Show(CharPriceText, false);
    Prefs::SetInt("Character" + std::to_string(characterIndex), 1);
  }
  if (CoinsMainMenu) CoinsMainMenu->SetText(std::to_string(Prefs::GetInt("Coins", 0)));
}

engine::Routine Menus_Script_Handler::HideNotEnoughMoney() {
  co_await engine::WaitForSeconds{2};
  Show(NotEnoughMoney, false);
}

void Menus_Script_Handler::SelectCharacterButton() {
  Prefs::SetInt("SelectedPlayer", characterIndex);
  Show(CharacterSelectPanel, false);
  Show(level_selection, true);
  level_selection_initaliztion();
}

void Menus_Script_Handler::level_selection_initaliztion() {
  world().time().SetTimeScale(1);
  levelCheck();
}

// Opens as many buttons as the unlock count says and marks the last of them as next to play. With
// a count of 5, indexes 0 to 3 show child 1 and index 4 shows child 2. Buttons beyond the count
// are not touched, and j < n covers a count larger than the list.
void Menus_Script_Handler::levelCheck() {
  playerPrefUnlockValue = Prefs::GetInt("unlockLevel", 1);
  engine::Log::Info("Unlocked Levels Value is : {}", playerPrefUnlockValue);
  const int n = static_cast<int>(level.size());
  for (int j = 0; j < playerPrefUnlockValue && j < n; ++j) {
    engine::Ref<engine::SceneObject>& button = level[static_cast<size_t>(j)];
    if (!button) continue;
    if (auto* b = button->GetComponent<engine::ui::Button>()) b->interactable = true;
    Face(*button, 0, false);
    Face(*button, 1, true);
    Face(*button, 2, false);
  }
  // A count of 5 gives index 4; a count of 0 gives -1, which the range test rejects.
  const int last = playerPrefUnlockValue - 1;
  if (last >= 0 && last < n && level[static_cast<size_t>(last)]) {
    Face(*level[static_cast<size_t>(last)], 0, false);
    Face(*level[static_cast<size_t>(last)], 1, false);
    Face(*level[static_cast<size_t>(last)], 2, true);
  }
}

// The level number and the LoadingSce flag are set before the load is requested, so both are in
// place when the next scene starts.
void Menus_Script_Handler::PlayLevel(int levelNumber) {
  Prefs::SetInt("Selected_level", levelNumber);
  LoadingSce::menuOrGamePlay = false;
  world().scenes().LoadScene(std::string("Loading"));
}

// Goes from the levels straight to the main screen; SelectCharacterButton has already hidden the
// character panel.
void Menus_Script_Handler::backButton() {
  Show(main_menu_screen, true);
  Show(level_selection, false);
}

void Menus_Script_Handler::OnsettingPressed() { Show(SettingDialog, true); }
void Menus_Script_Handler::CloseSetting() { Show(SettingDialog, false); }

// The faces follow the switch as it was before the press.
void Menus_Script_Handler::OnSoundPressed() {
  const bool a = Constant::GetSoundStatus();
  Show(SoundOff, !a);
  Show(SoundON, a);
  Constant::SetSoundStatus(!a);
}

// Branches on the status before the press. True means the music was off, so it starts playing,
// MusicOFF is shown and the status becomes false; false goes the other way.
void Menus_Script_Handler::OnMusicPressed() {
  if (Constant::GetMusicStatus()) {
    Show(MusicOFF, true);
    Show(MusicON, false);
    Constant::SetMusicStatus(false);
    PlayMenuMusic(true);
  } else {
    Show(MusicOFF, false);
    Show(MusicON, true);
    Constant::SetMusicStatus(true);
    PlayMenuMusic(false);
  }
}

// The dialog closes even when no store link is set.
void Menus_Script_Handler::OnRateUsMarket() {
  if (!storeURL.empty()) engine::Application::Of(world()).OpenURL(storeURL);
  closeRateUsDialog();
}
void Menus_Script_Handler::closeRateUsDialog() { Show(RateUSDialog, false); }
void Menus_Script_Handler::moreAppsButton() {
  if (!moreAppsURL.empty()) engine::Application::Of(world()).OpenURL(moreAppsURL);
}
void Menus_Script_Handler::ExitGame() { engine::Application::Of(world()).Quit(); }

// These strings are independent of the C++ identifiers, so a renamed member keeps its registered
// name until the string is changed too.
SNEAK_REFLECT(Menus_Script_Handler, [](auto& r) {
  r.Field("CharacterSelectPanel", &Menus_Script_Handler::CharacterSelectPanel);
  r.Field("SelectCharButton", &Menus_Script_Handler::SelectCharButton);
  r.Field("BuyCharButton", &Menus_Script_Handler::BuyCharButton);
  r.Field("CharPriceText", &Menus_Script_Handler::CharPriceText);
  r.Field("NotEnoughMoney", &Menus_Script_Handler::NotEnoughMoney);
  r.Field("characters", &Menus_Script_Handler::characters);
  r.Field("charPrice", &Menus_Script_Handler::charPrice);
  r.Field("RateUSDialog", &Menus_Script_Handler::RateUSDialog);
  r.Field("main_menu_screen", &Menus_Script_Handler::main_menu_screen);
  r.Field("level_selection", &Menus_Script_Handler::level_selection);
  r.Field("CoinsMainMenu", &Menus_Script_Handler::CoinsMainMenu);
  r.Field("characterIndex", &Menus_Script_Handler::characterIndex);
  r.Field("level", &Menus_Script_Handler::level);
  r.Field("SoundON", &Menus_Script_Handler::SoundON);
  r.Field("SoundOff", &Menus_Script_Handler::SoundOff);
  r.Field("MusicON", &Menus_Script_Handler::MusicON);
  r.Field("MusicOFF", &Menus_Script_Handler::MusicOFF);
  r.Field("MenuMusic", &Menus_Script_Handler::MenuMusic);
  r.Field("SettingDialog", &Menus_Script_Handler::SettingDialog);
  r.Field("storeURL", &Menus_Script_Handler::storeURL);
  r.Field("moreAppsURL", &Menus_Script_Handler::moreAppsURL);
  r.Method("playButton", &Menus_Script_Handler::playButton);
  r.Method("NextCharacter", &Menus_Script_Handler::NextCharacter);
  r.Method("PreviousCharacter", &Menus_Script_Handler::PreviousCharacter);
  r.Method("CharacterChangeCheck", &Menus_Script_Handler::CharacterChangeCheck);
  r.Method("BuyCharacter", &Menus_Script_Handler::BuyCharacter);
  r.Method("SelectCharacterButton", &Menus_Script_Handler::SelectCharacterButton);
  r.Method("level_selection_initaliztion", &Menus_Script_Handler::level_selection_initaliztion);
  r.Method("levelCheck", &Menus_Script_Handler::levelCheck);
  r.Method("PlayLevel", &Menus_Script_Handler::PlayLevel);
  r.Method("backButton", &Menus_Script_Handler::backButton);
  r.Method("OnsettingPressed", &Menus_Script_Handler::OnsettingPressed);
  r.Method("CloseSetting", &Menus_Script_Handler::CloseSetting);
  r.Method("OnSoundPressed", &Menus_Script_Handler::OnSoundPressed);
  r.Method("OnMusicPressed", &Menus_Script_Handler::OnMusicPressed);
  r.Method("OnRateUsMarket", &Menus_Script_Handler::OnRateUsMarket);
  r.Method("closeRateUsDialog", &Menus_Script_Handler::closeRateUsDialog);
  r.Method("moreAppsButton", &Menus_Script_Handler::moreAppsButton);
  r.Method("ExitGame", &Menus_Script_Handler::ExitGame);
});
