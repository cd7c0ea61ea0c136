/*
 * Runs the classic levels' buttons and end panels on top of the stored preferences. Awake copies
 * the mode and level into members, while the event log and the next button go back to the store,
 * so the two can differ once a new level is chosen. Buttons that leave the level write the target
 * scene's name into shared static fields and only then call the loader. Winning and failing run as
 * routines, because their panels come after a wait. Ads and event logging are skipped when there
 * is no ad manager.
 */
#include "game/levelmode/GamePlayHud.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/PausePanelSoundHandler.h"
#include "game/audio/soundManager.h"
#include "game/core/LoadingScript.h"
#include "game/core/currentSceneChangeDetails.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RemoteConfigHandler.h"

namespace {
// The "0" is a fixed part of the key, not padding: mode 1 gives "clearLevelsMode01" and mode 10
// would give "clearLevelsMode010".
std::string ClearKey(int mode) { return "clearLevelsMode0" + std::to_string(mode); }

void ShowInterstitialIf(AdsManagerWrapper& ads, const char* remoteKey) {
  if (RemoteConfigHandler::GetBool(remoteKey)) ads.ShowInterstitial();
}
}  // namespace

void GamePlayHud::LogClassicEvent(std::string_view suffix) {
  if (!AdsManagerWrapper::Instance) return;
  // Reads the store rather than the members, since this is static and has no HUD to ask. Callers
  // that change "selectedLevel" first therefore log the new level.
  GameAnalytics::LogEvent(
      GameAnalytics::ClassicEvent(engine::Prefs::GetInt("Mode", 1), engine::Prefs::GetInt("selectedLevel", 0), suffix));
}

GamePlayHud* GamePlayHud::Find(engine::Scene& scene) {
  // The scene's own roots come first, so that with several scenes loaded a level gets the HUD
  // beside it. The true argument includes inactive objects, which matters when the HUD is hidden.
  for (const auto& root : scene.roots()) {
    if (auto* hud = root->GetComponentInChildren<GamePlayHud>(true)) return hud;
  }
  return engine::World::Current().FindObjectOfType<GamePlayHud>(true);
}

void GamePlayHud::Awake() {
  mode = engine::Prefs::GetInt("Mode", 1);
  // Levels count from 0, so a stored 4 is the fifth level.
  selectedLevel = engine::Prefs::GetInt("selectedLevel", 0);
  unlockedLevel = engine::Prefs::GetInt(ClearKey(mode), 0);
  // The search result replaces whatever the scene had set; the shared instance is used only when
  // the search finds nothing.
  SoundManager_ = world().FindObjectOfType<soundManager>();
  if (!SoundManager_) SoundManager_ = soundManager::instance.Get();
}

void GamePlayHud::ShowLevelCompleteDialog() { StartRoutine(ShowLevelComplete()); }
void GamePlayHud::ShowFailedDialog() { StartRoutine(ShowDialog()); }

void GamePlayHud::OnPausePressed() {
  if (PauseDialog) {
    if (auto* sound = PauseDialog->GetComponent<PausePanelSoundHandler>()) sound->TurnSoundOnOff(false);
  }
  // The scale is global and slows every game-time wait: at 0.0001 a two-second wait would last
  // 20,000 real seconds. That is why resume, restart and home all put it back to 1.
  engine::Time::Get().SetTimeScale(kPausedTimeScale);
  if (PauseDialog) PauseDialog->SetActive(true);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    ShowInterstitialIf(*ads, "Max_PauseButton_AD");
    LogClassicEvent("_Pause");
  }
}

void GamePlayHud::OnResumePressed() {
  if (PauseDialog) {
    if (auto* sound = PauseDialog->GetComponent<PausePanelSoundHandler>()) sound->TurnSoundOnOff(true);
  }
  engine::Time::Get().SetTimeScale(1);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
    LogClassicEvent("_Resume");
  }
  if (PauseDialog) PauseDialog->SetActive(false);
}

void GamePlayHud::OnRestartPressed() {
  engine::Time::Get().SetTimeScale(1);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_RestartButton_AD");
    LogClassicEvent("_Restart");
  }
  // Restart reloads whichever scene is active now, so its name must be stored before the loader is
  // called.
  currentSceneChangeDetails::sceneName = world().scenes().activeScene().name();
  LoadingScript::Instance().loadscene(3);
}

void GamePlayHud::SetLeaveToMenuFlags() {
  currentSceneChangeDetails::MainMenuBackFromGamePlay = true;
  currentSceneChangeDetails::CharSelectFromGamePlay = true;
  currentSceneChangeDetails::LevelSelectFromGamePlay = true;
  currentSceneChangeDetails::GotoModesFromGameplay = false;
  currentSceneChangeDetails::sceneName = "MainMenu";
}

void GamePlayHud::OnHomePressed() {
  engine::Time::Get().SetTimeScale(1);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_HomeButton_AD");
    LogClassicEvent("_Home");
  }
  SetLeaveToMenuFlags();
  LoadingScript::Instance().loadscene(2);
}

void GamePlayHud::OnNextPressed() {
  // Only the store moves on; the member keeps the level just played. From a stored 2 this writes
  // 3, and the event below reports 3.
  engine::Prefs::SetInt("selectedLevel", engine::Prefs::GetInt("selectedLevel", 0) + 1);
  currentSceneChangeDetails::sceneName = "GamePlay 3-New";
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ShowInterstitialIf(*ads, "Max_NextButton_AD");
    LogClassicEvent("_Next");  // carries the level being entered
  }
  LoadingScript::Instance().loadscene(3);
}

void GamePlayHud::PlayClickSound() {
  if (soundManager* sound = SoundManager_.Get()) sound->playEffectSound("buttonClick");
}

engine::Routine GamePlayHud::ShowLevelComplete() {
  // Paid before the first wait, so the coins do not depend on the rest of the sequence. Every call
  // pays again, so a finish should report itself once.
  engine::Prefs::SetInt("Coins", engine::Prefs::GetInt("Coins", 0) + 200);
  co_await engine::NextFrame{};
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    ShowInterstitialIf(*ads, "Max_LevelComplete_AD");
    LogClassicEvent("_Win");
  }
  if (selectedLevel == 4) {
    // The mode's fifth level is its end: straight back to the main menu, no panel.
    SetLeaveToMenuFlags();
    // Back to the first level, so the stored choice does not stay on the finished one. This path
    // returns before the clear count below and leaves it unchanged.
    engine::Prefs::SetInt("selectedLevel", 0);
    LoadingScript::Instance().loadscene(2);
    co_return;
  }
  if (LevelComplete) LevelComplete->SetActive(true);
  const std::string key = ClearKey(mode);
  const int cleared = engine::Prefs::GetInt(key, 0);
  // The count is also the index of the newest open level. With 2 cleared, finishing level 2 stores
  // 3, while finishing level 1 leaves the 2 alone.
  if (engine::Prefs::GetInt("selectedLevel", 0) == cleared) {  // replaying an earlier level unlocks nothing
    engine::Prefs::SetInt(key, cleared + 1);
    unlockedLevel = cleared + 1;
  }
}

engine::Routine GamePlayHud::ShowDialog() {
  // Game time, so pausing during these two seconds holds the panel back too.
  co_await engine::WaitForSeconds{2};
  if (LevelFail) LevelFail->SetActive(true);
}

SNEAK_REFLECT(GamePlayHud, [](auto& r) {
  r.Field("PauseDialog", &GamePlayHud::PauseDialog);
  r.Field("LevelComplete", &GamePlayHud::LevelComplete);
  r.Field("LevelFail", &GamePlayHud::LevelFail);
  r.Field("SoundManager_", &GamePlayHud::SoundManager_);
  r.Field("selectedLevel", &GamePlayHud::selectedLevel);
  r.Field("unlockedLevel", &GamePlayHud::unlockedLevel);
  r.Field("mode", &GamePlayHud::mode);
  r.Method("ShowLevelCompleteDialog", &GamePlayHud::ShowLevelCompleteDialog);
  r.Method("ShowFailedDialog", &GamePlayHud::ShowFailedDialog);
  r.Method("OnPausePressed", &GamePlayHud::OnPausePressed);
  r.Method("OnResumePressed", &GamePlayHud::OnResumePressed);
  r.Method("OnRestartPressed", &GamePlayHud::OnRestartPressed);
  r.Method("OnHomePressed", &GamePlayHud::OnHomePressed);
  r.Method("OnNextPressed", &GamePlayHud::OnNextPressed);
  r.Method("PlayClickSound", &GamePlayHud::PlayClickSound);
});
