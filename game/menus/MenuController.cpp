/*
 * Runs the vehicle-and-level menu by switching panels on and off and by keeping coins, ownership,
 * the chosen vehicle, the mode and clear counts in Prefs. Awake prepares links, sliders and the
 * preview; Start then picks the opening panel and paints the level buttons. After that, button
 * methods move between panels, and each choice is saved to Prefs before the Loading scene is
 * requested. Rewarded videos set a flag first and are paid out later in GiveRewardAfterAd.
 */
#include "game/menus/MenuController.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/audio/soundManager.h"
#include "game/core/currentSceneChangeDetails.h"
#include "game/services/AdsManagerWrapper.h"

namespace {
using engine::Prefs;

void Show(engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
void ShowText(engine::Ref<engine::ui::Text>& t, bool shown) {
  if (t) t->gameObject().SetActive(shown);
}
void SetText(engine::Ref<engine::ui::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
// Unlike Show, this throws on an unset reference. Start calls it inside Guarded steps, so the
// field name ends up in the log.
template <typename T>
T& Need(engine::Ref<T>& r, const char* name) {
  if (!r) throw std::runtime_error(std::string(name) + " is not set");
  return *r;
}
// A start-up step that fails is reported and the menu goes on with the next one.
void Guarded(const std::function<void()>& step) {
  // Catching std::exception covers both the runtime_error from Need and the out_of_range that
  // vector::at throws.
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::Error("Exception: {}", e.what());
  }
}
}  // namespace

void MenuController::Awake() {
  const engine::content::Settings& settings = engine::content::Settings::Get();
  if (rateUsURL.empty()) rateUsURL = settings.GetString("links.rateUs");
  if (moreAppsURL.empty()) moreAppsURL = settings.GetString("links.moreApps");
  if (privacyPolicyURL.empty()) privacyPolicyURL = settings.GetString("links.privacyPolicy");

  if (musicSlider) musicSlider->SetValue(Prefs::GetFloat("MusicVolume", 1));
  if (volumeSlider) volumeSlider->SetValue(Prefs::GetFloat("GameVolume", 1));
  // A menu without the chosen vehicle's model still opens; the start-up reports what is missing.
  Guarded([this] { ResetCharacter(); });
  // Done once per set of saved prefs. The starting balance replaces whatever Coins held, and
  // WasFirstTime later lets exitBtnAction open the exit question from the main panel.
  if (Prefs::GetInt("FirtTime", 0) == 0) {
    Prefs::SetInt("Coins", 200);
    Prefs::SetInt("FirtTime", 1);
    Prefs::SetInt("WasFirstTime", 1);
  }
}

void MenuController::Start() {
  if (soundManager* sound = soundManager::instance.Get()) {
    sound->volumeSlider = volumeSlider;
    sound->musicSlider = musicSlider;
  }
  // Each Guarded block fails on its own: an unset panel skips the remaining lines of this block,
  // but the vehicle, level and music steps below still run.
  Guarded([this] {
    const bool fromGameplay = currentSceneChangeDetails::GotoModesFromGameplay;
    Need(mainPnl, "mainPnl").SetActive(!fromGameplay);
    Need(VahicleSelectPnl, "VahicleSelectPnl").SetActive(false);
    Need(LevelSelectPnl, "LevelSelectPnl").SetActive(false);
    Need(settingPnl, "settingPnl").SetActive(false);
    Need(warnningEnoughCoinVahicleTxt, "warnningEnoughCoinVahicleTxt").gameObject().SetActive(false);
    updateCoins();
    if (fromGameplay) {
      Need(EpisodeSelectionPanel, "EpisodeSelectionPanel").SetActive(true);
      // Cleared once the episode panel is open, so the request counts for one visit and the next
      // ordinary start shows the main panel.
      currentSceneChangeDetails::GotoModesFromGameplay = false;
    }
  });
  Guarded([this] { vahicleIndx = Prefs::GetInt("SelectedPlayer", 0); });
  Guarded([this] {
    Need(buyBtn, "buyBtn").SetActive(false);
    Need(SelectBtn, "SelectBtn").SetActive(true);
    Need(VahiclePrice, "VahiclePrice").SetActive(false);
  });
  Guarded([this] { checkClearLevels(); });
  Guarded([] {
    soundManager* sound = soundManager::instance.Get();
    if (!sound) throw std::runtime_error("no sound manager to play the menu music");
    const soundManager::backgroundMusicClipsData& group = sound->backgroundMusicClips.at(0);
    if (group.clips.empty()) throw std::runtime_error("the menu music group has no tracks");
    const int k = engine::Random::Get().Range(0, static_cast<int>(group.clips.size()));
    sound->playMusicSound(group.clips[static_cast<size_t>(k)], group.maxVolum);
  });
  engine::InputSystem& input = engine::InputSystem::Of(world());
  input.SetCursorLockState(engine::CursorLockMode::None);
  input.SetCursorVisible(true);
}

void MenuController::settingBtn() {
  Show(mainPnl, false);
  Show(settingPnl, true);
}

void MenuController::gotoVahicleSelection() {
  if (!Shown(mainPnl)) return;
  Show(mainPnl, false);
  Show(EpisodeSelectionPanel, true);
}

void MenuController::GoToEpisodeSelection() {
  if (!Shown(VahicleSelectPnl)) return;
  Show(VahicleSelectPnl, false);
  Show(EpisodeSelectionPanel, true);
}

// The mode is saved first because checkClearLevels reads it back to find that mode's clear count.
// Both steps run even when the episode panel is hidden; only the panel switch depends on it.
void MenuController::gotoLevelSelection(int mode) {
  Prefs::SetInt("Mode", mode);
  checkClearLevels();
  if (Shown(EpisodeSelectionPanel)) {
    Show(EpisodeSelectionPanel, false);
    Show(LevelSelectPnl, true);
  }
}

void MenuController::GoToCustomizePanel(std::string) { ResetCharacter(); }

void MenuController::CharSectionBackButton() {
  Show(VahicleSelectPnl, false);
  Show(mainPnl, true);
  ResetCharacter();
}

// Steps forward and wraps: with 3 vehicles, index 2 goes to 0, and PreviousCharacter takes 0 back
// to 2. An empty list returns early, as it has no valid index.
void MenuController::NextCharacter() {
  const int n = static_cast<int>(vahicles.size());
  if (n == 0) return;
  vahicleIndx = vahicleIndx + 1 >= n ? 0 : vahicleIndx + 1;
  CharacterChangeCheck(vahicleIndx);
}

void MenuController::PreviousCharacter() {
  const int n = static_cast<int>(vahicles.size());
  if (n == 0) return;
  vahicleIndx = vahicleIndx - 1 < 0 ? n - 1 : vahicleIndx - 1;
  CharacterChangeCheck(vahicleIndx);
}

// Hides every vehicle before showing one, so at most one is visible whatever was shown before. An
// index outside the list makes at() throw once the hiding is done.
void MenuController::ShowVehicle(int index) {
  for (auto& v : vahicles) Show(v, false);
  engine::Ref<engine::SceneObject>& shown = vahicles.at(static_cast<size_t>(index));
  Show(shown, true);
  if (DragObject) {
    // ChangePlayer takes no argument, so the new object is put in player before the call.
    DragObject->player = shown;
    DragObject->ChangePlayer();
  }
}

void MenuController::CharacterChangeCheck(int index) {
  ShowVehicle(index);
  // The first vehicle needs no saved flag. The others are owned once buyVahicleBtn has stored 1
  // under their key, such as Character2 for index 2.
  const bool owned = index == 0 || Prefs::GetInt("Character" + std::to_string(index), 0) == 1;
  Show(buyBtn, !owned);
  Show(SelectBtn, owned);
  Show(VahiclePrice, !owned);
  if (!owned && index < static_cast<int>(vahiclePricesValue.size())) {
    SetText(VahiclePriceText, std::to_string(vahiclePricesValue[static_cast<size_t>(index)]));
  }
}

// Commits the browsed vehicle. Until this call or a purchase, stepping through the list changes
// only vahicleIndx and the display.
void MenuController::selectVahicleBtn() {
  Prefs::SetInt("SelectedPlayer", vahicleIndx);
  checkClearLevels();
  Show(VahicleSelectPnl, false);
  Show(EpisodeSelectionPanel, true);
}

// Buys the vehicle on display and also selects it. Having exactly the price is enough: 200 coins
// and a price of 200 leave 0. An index without a price throws from at() before any pref is
// written.
void MenuController::buyVahicleBtn() {
  const int price = vahiclePricesValue.at(static_cast<size_t>(vahicleIndx));
  const int coins = Prefs::GetInt("Coins", 0);
  if (coins < price) {
    NotEnoughCoins("BodySet");
    return;
  }
  Prefs::SetInt("Character" + std::to_string(vahicleIndx), 1);
  Prefs::SetInt("SelectedPlayer", vahicleIndx);
  Prefs::SetInt("Coins", coins - price);
  // Comes after the new balance is saved, because it redraws the coin texts from Prefs.
  ItemUnlocked();
}

void MenuController::ItemUnlocked() {
  updateCoins();
  Show(buyBtn, false);
  Show(SelectBtn, true);
  Show(VahiclePrice, false);
  ShowMessage("Purchase Successfull, Item Unlocked...");
}

// Works out the gap only for the item BodySet with a valid price; any other item reports 0. With a
// price of 500 and 200 coins, the message names 300.
void MenuController::NotEnoughCoins(std::string item) {
  int shortfall = 0;
  if (item == "BodySet" && vahicleIndx >= 0 && vahicleIndx < static_cast<int>(vahiclePricesValue.size())) {
    shortfall = vahiclePricesValue[static_cast<size_t>(vahicleIndx)] - Prefs::GetInt("Coins", 0);
  }
  ShowMessage("You Need More Then " + std::to_string(shortfall) + " Coins");
}

// Every message starts its own timer; an older timer still hides a newer message when it runs out.
void MenuController::ShowMessage(const std::string& text) {
  ShowText(warnningEnoughCoinVahicleTxt, true);
  SetText(warnningEnoughCoinVahicleTxt, text);
  StartRoutine(HideMessageLater());
}

engine::Routine MenuController::HideMessageLater() {
  co_await engine::WaitForSeconds{3};
  ShowText(warnningEnoughCoinVahicleTxt, false);
}

void MenuController::selectLevelBtn(int indxx) {
  Prefs::SetInt("selectedLevel", indxx);
  StartRoutine(StartLevel());
}

// Starts without a level argument, so selectedLevel keeps its last stored value, for instance the
// one checkClearLevels wrote.
void MenuController::gotoGamePlay() { StartRoutine(StartLevel()); }

// Waits one frame, then stores the target scene's name before requesting Loading, so the name is
// in place when that scene starts.
engine::Routine MenuController::StartLevel() {
  co_await engine::NextFrame{};
  currentSceneChangeDetails::sceneName = "GamePlay 3-New";
  world().scenes().LoadScene(std::string("Loading"));
}

// Repaints the level buttons from the current mode's clear count c, which is also the index of the
// next level to play. With c = 2 and five levels, 0 and 1 end up cleared, 2 is next, and 3 and 4
// stay locked. When c equals the number of levels, all show as cleared and none as next. Mode 1
// reads the key clearLevelsMode01.
void MenuController::checkClearLevels() {
  const int m = Prefs::GetInt("Mode", 1);
  const int c = Prefs::GetInt("clearLevelsMode0" + std::to_string(m), 0);
  const int n = static_cast<int>(levels.size());
  auto face = [](engine::SceneObject& button, size_t child, bool shown) {
    if (child < button.children().size()) button.children()[child]->SetActive(shown);
  };
  auto setFaces = [&](engine::SceneObject& button, bool locked, bool cleared, bool next) {
    face(button, 0, locked);
    face(button, 1, cleared);
    face(button, 2, next);
  };
  auto setInteractable = [](engine::SceneObject& button, bool on) {
    if (auto* b = button.GetComponent<engine::ui::Button>()) b->interactable = on;
  };
  // Everything is locked first, so changing to a mode with fewer cleared levels leaves no button
  // open from the previous mode.
  for (auto& level : levels) {
    if (!level) continue;
    setFaces(*level, true, false, false);
    setInteractable(*level, false);
  }
  // The bound is i <= c because the next level must be pressable too; its cleared face is replaced
  // just below.
  for (int i = 0; i <= c && i < n; ++i) {
    engine::Ref<engine::SceneObject>& level = levels[static_cast<size_t>(i)];
    if (!level) continue;
    setInteractable(*level, true);
    setFaces(*level, false, true, false);
  }
  if (c >= 0 && c < n && levels[static_cast<size_t>(c)]) setFaces(*levels[static_cast<size_t>(c)], false, false, true);
  Prefs::SetInt("selectedLevel", c);
}

// Shows the saved vehicle as selectable without looking up ownership. If the saved index is out of
// range, ShowVehicle throws and the buttons stay as they were.
void MenuController::ResetCharacter() {
  ShowVehicle(Prefs::GetInt("SelectedPlayer", 0));
  Show(buyBtn, false);
  Show(SelectBtn, true);
  Show(VahiclePrice, false);
}

void MenuController::updateCoins() {
  const std::string coins = std::to_string(Prefs::GetInt("Coins", 0));
  SetText(mainCoinTxt, coins);
  SetText(vahicleCoinTxt, coins);
  SetText(lvlCoinTxt, coins);
}

// A value of 0 cancels both rewards. Any other value pays one armed reward, coins first if both
// are armed, and clears only that flag; with neither armed, nothing happens.
void MenuController::GiveRewardAfterAd(int value) {
  if (value == 0) {
    RewardVideoCoins = false;
    RewardUnlockLevel = false;
    return;
  }
  if (RewardVideoCoins) {
    const int prev = Prefs::GetInt("Coins", 0);
    // The full 500 is saved at once. CountCoinsUp only animates a text, so leaving the menu early
    // loses no coins.
    Prefs::SetInt("Coins", prev + 500);
    SetText(lvlCoinTxt, std::to_string(prev + 500));
    SetText(mainCoinTxt, std::to_string(prev + 500));
    StartRoutine(CountCoinsUp(prev));
    RewardVideoCoins = false;
  } else if (RewardUnlockLevel) {
    // The stored value is a clear count, not an index: 3 marks levels 0 to 2 as cleared and makes
    // level 3 the next one.
    Prefs::SetInt("clearLevelsMode0" + std::to_string(Prefs::GetInt("Mode", 1)), levelToUnlockAsReward);
    checkClearLevels();
    RewardUnlockLevel = false;
  }
}

// The vehicle panel's balance runs up in steps of 10, one a frame.
engine::Routine MenuController::CountCoinsUp(int from) {
  // 50 steps of 10 add up to the 500 paid: from 200 the text runs 210, 220 and so on to 700. A
  // different reward needs a different loop.
  for (int step = 1; step <= 50; ++step) {
    co_await engine::WaitForSeconds{0.0001f};
    SetText(vahicleCoinTxt, std::to_string(from + step * 10));
  }
}

void MenuController::WatchVideoForCoins() {
  // Set before the video is requested, so the flag is already there whenever the callback runs.
  RewardVideoCoins = true;
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return;
  engine::Ref<MenuController> self = this;
  ads->ShowRewardedVideo([self] {
    if (self) self->GiveRewardAfterAd(1);
  });
}

void MenuController::WatchVideoForLevel(int clearCount) {
  RewardUnlockLevel = true;
  UnlockLevelAsReward(clearCount);
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return;
  engine::Ref<MenuController> self = this;
  ads->ShowRewardedVideo([self] {
    // The callback tests its Ref before use, since the video can end after this menu is gone.
    if (self) self->GiveRewardAfterAd(1);
  });
}

void MenuController::OnVolumeChange() {
  if (soundManager* s = soundManager::instance.Get()) s->OnVolumeChange();
}
void MenuController::OnMusicVolumeChange() {
  if (soundManager* s = soundManager::instance.Get()) s->OnMusicVolumeChange();
}
void MenuController::buttonClick() { buttonClick("buttonClick"); }
void MenuController::buttonClick(std::string soundName) {
  if (soundManager* s = soundManager::instance.Get()) s->playEffectSound(soundName);
}

// Works as a back button: the first visible panel in this order decides, and each press takes one
// step. Levels return to episodes; vehicles, settings, episodes and the exit question return to
// the main panel.
void MenuController::exitBtnAction() {
  if (Shown(mainPnl) && Prefs::GetInt("WasFirstTime", 0) == 1) {
    Show(mainPnl, false);
    Show(ExitPanel, true);
  } else if (Shown(VahicleSelectPnl)) {
    Show(VahicleSelectPnl, false);
    Show(mainPnl, true);
  } else if (Shown(LevelSelectPnl)) {
    Show(LevelSelectPnl, false);
    Show(EpisodeSelectionPanel, true);
  } else if (Shown(settingPnl)) {
    Show(settingPnl, false);
    Show(mainPnl, true);
  } else if (Shown(EpisodeSelectionPanel)) {
    Show(EpisodeSelectionPanel, false);
    Show(mainPnl, true);
  } else if (Shown(ExitPanel)) {
    Show(ExitPanel, false);
    Show(mainPnl, true);
  }
}

void MenuController::QuitApp() { engine::Application::Of(world()).Quit(); }

void MenuController::OpenLink(const std::string& url) {
  if (url.empty()) {
    engine::Log::Warn("Vehicle menu: no link set for this button");
    return;
  }
  engine::Application::Of(world()).OpenURL(url);
}
void MenuController::rateUsBtn() { OpenLink(rateUsURL); }
void MenuController::moreAppsBtn() { OpenLink(moreAppsURL); }
void MenuController::PrivacyPolicy() { OpenLink(privacyPolicyURL); }

// The registered names are strings of their own, so renaming a member in C++ does not change them.
SNEAK_REFLECT(MenuController, [](auto& r) {
  r.Field("mainPnl", &MenuController::mainPnl);
  r.Field("VahicleSelectPnl", &MenuController::VahicleSelectPnl);
  r.Field("LevelSelectPnl", &MenuController::LevelSelectPnl);
  r.Field("settingPnl", &MenuController::settingPnl);
  r.Field("buyBtn", &MenuController::buyBtn);
  r.Field("SelectBtn", &MenuController::SelectBtn);
  r.Field("VahiclePrice", &MenuController::VahiclePrice);
  r.Field("mainCoinTxt", &MenuController::mainCoinTxt);
  r.Field("vahicleCoinTxt", &MenuController::vahicleCoinTxt);
  r.Field("lvlCoinTxt", &MenuController::lvlCoinTxt);
  r.Field("warnningEnoughCoinVahicleTxt", &MenuController::warnningEnoughCoinVahicleTxt);
  r.Field("VahiclePriceText", &MenuController::VahiclePriceText);
  r.Field("EpisodeSelectionPanel", &MenuController::EpisodeSelectionPanel);
  r.Field("ExitPanel", &MenuController::ExitPanel);
  r.Field("vahicleIndx", &MenuController::vahicleIndx);
  r.Field("vahicles", &MenuController::vahicles);
  r.Field("levels", &MenuController::levels);
  r.Field("vahiclePricesValue", &MenuController::vahiclePricesValue);
  r.Field("volumeSlider", &MenuController::volumeSlider);
  r.Field("musicSlider", &MenuController::musicSlider);
  r.Field("DragObject", &MenuController::DragObject);
  r.Field("RewardVideoCoins", &MenuController::RewardVideoCoins);
  r.Field("RewardUnlockLevel", &MenuController::RewardUnlockLevel);
  r.Field("levelToUnlockAsReward", &MenuController::levelToUnlockAsReward);
  r.Field("rateUsURL", &MenuController::rateUsURL);
  r.Field("moreAppsURL", &MenuController::moreAppsURL);
  r.Field("privacyPolicyURL", &MenuController::privacyPolicyURL);
  r.Method("settingBtn", &MenuController::settingBtn);
  r.Method("gotoVahicleSelection", &MenuController::gotoVahicleSelection);
  r.Method("GoToEpisodeSelection", &MenuController::GoToEpisodeSelection);
  r.Method("gotoLevelSelection", &MenuController::gotoLevelSelection);
  r.Method("GoToCustomizePanel", &MenuController::GoToCustomizePanel);
  r.Method("CharSectionBackButton", &MenuController::CharSectionBackButton);
  r.Method("NextCharacter", &MenuController::NextCharacter);
  r.Method("PreviousCharacter", &MenuController::PreviousCharacter);
  r.Method("CharacterChangeCheck", &MenuController::CharacterChangeCheck);
  r.Method("selectVahicleBtn", &MenuController::selectVahicleBtn);
  r.Method("buyVahicleBtn", &MenuController::buyVahicleBtn);
  r.Method("ItemUnlocked", &MenuController::ItemUnlocked);
  r.Method("NotEnoughCoins", &MenuController::NotEnoughCoins);
  r.Method("selectLevelBtn", &MenuController::selectLevelBtn);
  r.Method("gotoGamePlay", &MenuController::gotoGamePlay);
  r.Method("checkClearLevels", &MenuController::checkClearLevels);
  r.Method("ResetCharacter", &MenuController::ResetCharacter);
  r.Method("updateCoins", &MenuController::updateCoins);
  r.Method("UnlockLevelAsReward", &MenuController::UnlockLevelAsReward);
  r.Method("GiveRewardAfterAd", &MenuController::GiveRewardAfterAd);
  r.Method("OnVolumeChange", &MenuController::OnVolumeChange);
  r.Method("OnMusicVolumeChange", &MenuController::OnMusicVolumeChange);
  // The cast picks the overload that takes a sound name; the bare name would be ambiguous.
  r.Method("buttonClick", static_cast<void (MenuController::*)(std::string)>(&MenuController::buttonClick));
  r.Method("exitBtnAction", &MenuController::exitBtnAction);
  r.Method("QuitApp", &MenuController::QuitApp);
  r.Method("rateUsBtn", &MenuController::rateUsBtn);
  r.Method("moreAppsBtn", &MenuController::moreAppsBtn);
  r.Method("PrivacyPolicy", &MenuController::PrivacyPolicy);
  r.Method("WatchVideoForCoins", &MenuController::WatchVideoForCoins);
  r.Method("WatchVideoForLevel", &MenuController::WatchVideoForLevel);
});
