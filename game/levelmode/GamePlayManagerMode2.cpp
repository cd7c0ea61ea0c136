/*
 * Runs one level from start to exit in the level mode. Start reads the selected level from the
 * store, switches on that one entry of the list and clears the game-over flag. The complete and
 * fail panels share that flag, so whichever comes first decides the run and later calls do
 * nothing. The exits go through one helper that hands the load to the loading script, and the next
 * button saves the new selection before it loads. Ads and events depend on the ad manager being
 * there; panels, rewards and loading do not.
 */
#include "game/levelmode/GamePlayManagerMode2.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "game/core/LoadingScript.h"
#include "game/interaction/DrawerOpener.h"
#include "game/interaction/KitchenCabnitOpener.h"
#include "game/menus/locksunlock.h"
#include "game/menus/updatecoinsui.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RemoteConfigHandler.h"

namespace {
// The keys come from the level menu's class, so that the menu and this manager read and write the
// same entries.
const std::string kSelectedKey(locksunlock::Temp_Level_Selected);
const std::string kUnlockedKey(locksunlock::LevelsUnlocked);
constexpr int kMainMenuScene = 2;

void ShowInterstitialIf(AdsManagerWrapper& ads, const char* remoteKey) {
  if (RemoteConfigHandler::GetBool(remoteKey)) ads.ShowInterstitial();
}

// Lets a scene leave any panel or level reference empty without a check at every call.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void GamePlayManagerMode2::LogLevelEvent(std::string_view suffix) {
  if (!AdsManagerWrapper::Instance) return;
  // Uses the stored level, not currentlevelno, so when Start falls back to the first level the
  // events still carry the number in the store.
  GameAnalytics::LogEvent(GameAnalytics::LevelModeEvent(engine::Prefs::GetInt(kSelectedKey, 0), suffix));
}

void GamePlayManagerMode2::Start() {
  currentlevelno = engine::Prefs::GetInt(kSelectedKey, 0);
  // All levels go off first, so one left active in the scene does not run beside the selected one.
  for (const auto& level : Levels) SetActive(level, false);
  // A stored level the scene does not have (a store from a longer build) plays the first level rather than
  // an empty house.
  if (currentlevelno < 0 || currentlevelno >= static_cast<int>(Levels.size())) currentlevelno = 0;
  // The fallback above yields 0 even for an empty list, so the index is valid only after this
  // check.
  if (!Levels.empty()) SetActive(Levels[currentlevelno], true);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
    LogLevelEvent("_Start");
  }
  GameOverStatus = false;
}

void GamePlayManagerMode2::gamepause() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    ShowInterstitialIf(*ads, "Max_PauseButton_AD");
    LogLevelEvent("_Paused");
  }
  SetActive(GamePausePanel, true);
  // One game second now takes 100,000 real seconds, so routines that wait in game time practically
  // stand still until gameResume.
  engine::Time::Get().SetTimeScale(kPausedTimeScale);
}

void GamePlayManagerMode2::gameResume() {
  engine::Time::Get().SetTimeScale(1);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
    LogLevelEvent("_Resume");
  }
  SetActive(GamePausePanel, false);
}

void GamePlayManagerMode2::ShowGameCompletePanel() {
  // A level's delayed fail may arrive after the run was completed, or a finish may be reported
  // twice. The flag stops both a second panel and a second reward.
  if (GameOverStatus) return;
  GameOverStatus = true;
  // The reward list may be shorter than the level list: with three rewards, level index 3 pays 0
  // instead of reading past the end.
  const int reward =
      currentlevelno >= 0 && currentlevelno < static_cast<int>(LevelRewards.size()) ? LevelRewards[currentlevelno] : 0;
  if (updatecoinsui* counter = updatecoinsui::instance.Get()) {
    // The routine is started on the counter, not on this manager, so it belongs to the object that
    // shows the coins.
    counter->StartRoutine(counter->updatewithanim(reward));
  } else {
    // No counter on screen: the coins are still the player's.
    engine::Prefs::SetInt("PlayerCoins", engine::Prefs::GetInt("PlayerCoins", 0) + reward);
  }
  SetActive(GameCompletePanel, true);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    ShowInterstitialIf(*ads, "Max_LevelComplete_AD");
    LogLevelEvent("_Complete");
  }
}

void GamePlayManagerMode2::ShowGameFailPanel() {
  if (GameOverStatus) return;
  GameOverStatus = true;
  SetActive(GameFailPanel, true);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    ShowInterstitialIf(*ads, "Max_LevelFailed_AD");
    LogLevelEvent("_Failed");
  }
}

// The routine runs on the loader rather than here, so the load is not tied to this manager, which
// belongs to the scene being left.
void GamePlayManagerMode2::Load(int scene) {
  LoadingScript& loader = LoadingScript::Instance();
  loader.StartRoutine(loader.AsynchronousLoad(scene));
}

void GamePlayManagerMode2::gotohome() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_HomeButton_AD");
    LogLevelEvent("_Home");
  }
  Load(kMainMenuScene);
}

void GamePlayManagerMode2::Restartgame() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_RestartButton_AD");
    LogLevelEvent("_Restart");
  }
  Load(locksunlock::kLevelModeScene);
}

void GamePlayManagerMode2::NextButton() {
  // With ten levels, last is 9. Level 2 with 5 unlocked moves to 3 and leaves the count alone;
  // level 5 with 5 unlocked moves to 6 and stores 6; level 9 with 9 unlocked fits neither branch
  // and goes to the main menu.
  const int unlocked = engine::Prefs::GetInt(kUnlockedKey, 0);
  const int last = static_cast<int>(Levels.size()) - 1;
  int target = kMainMenuScene;
  if (currentlevelno < unlocked) {
    ++currentlevelno;
    engine::Prefs::SetInt(kSelectedKey, currentlevelno);
    target = locksunlock::kLevelModeScene;
  } else if (unlocked <= last && currentlevelno < last) {
    // Here currentlevelno is at least the unlocked count, so this is the newest level and moving
    // on opens one more. This is the one place in this class that raises the count.
    ++currentlevelno;
    engine::Prefs::SetInt(kSelectedKey, currentlevelno);
    engine::Prefs::SetInt(kUnlockedKey, unlocked + 1);
    target = locksunlock::kLevelModeScene;
  }
  Load(target);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_NextButton_AD");
    LogLevelEvent("_Next");  // names the level being entered, or the last one on the way home
  }
}

bool GamePlayManagerMode2::isanydraweropen() const {
  // Empty references are skipped, so a list may keep gaps for drawers a level does not use.
  for (const auto& drawer : alldrawers) {
    if (drawer && drawer->isdraweropen) return true;
  }
  return false;
}

bool GamePlayManagerMode2::isanycabnitopen() const {
  for (const auto& cabinet : allcabnits) {
    if (cabinet && cabinet->isCabnitOpen) return true;
  }
  return false;
}

bool GamePlayManagerMode2::isanythingopen() const { return isanydraweropen() && isanycabnitopen(); }

// The query methods are not registered here, as C++ code calls them directly. The strings repeat
// the members' own spellings, so a rename has to change both.
SNEAK_REFLECT(GamePlayManagerMode2, [](auto& r) {
  r.Field("GamePausePanel", &GamePlayManagerMode2::GamePausePanel);
  r.Field("GameCompletePanel", &GamePlayManagerMode2::GameCompletePanel);
  r.Field("GameFailPanel", &GamePlayManagerMode2::GameFailPanel);
  r.Field("DrawerOpenButton", &GamePlayManagerMode2::DrawerOpenButton);
  r.Field("currentlevelno", &GamePlayManagerMode2::currentlevelno);
  r.Field("Levels", &GamePlayManagerMode2::Levels);
  r.Field("alldrawers", &GamePlayManagerMode2::alldrawers);
  r.Field("allcabnits", &GamePlayManagerMode2::allcabnits);
  r.Field("computerPanel", &GamePlayManagerMode2::computerPanel);
  r.Field("LevelRewards", &GamePlayManagerMode2::LevelRewards);
  r.Field("Player", &GamePlayManagerMode2::Player);
  r.Field("playerhandpos", &GamePlayManagerMode2::playerhandpos);
  r.Field("GameOverStatus", &GamePlayManagerMode2::GameOverStatus);
  r.Method("gamepause", &GamePlayManagerMode2::gamepause);
  r.Method("gameResume", &GamePlayManagerMode2::gameResume);
  r.Method("ShowGameCompletePanel", &GamePlayManagerMode2::ShowGameCompletePanel);
  r.Method("ShowGameFailPanel", &GamePlayManagerMode2::ShowGameFailPanel);
  r.Method("gotohome", &GamePlayManagerMode2::gotohome);
  r.Method("Restartgame", &GamePlayManagerMode2::Restartgame);
  r.Method("NextButton", &GamePlayManagerMode2::NextButton);
});
