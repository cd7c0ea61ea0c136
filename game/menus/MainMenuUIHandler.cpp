/*
 * Answers the main menu's buttons, most of them by showing or hiding a single panel. A mode button
 * only records its number in the static `modeselector`; OpenModeGamePlay() acts on it later,
 * loading a scene for modes 1 and 2 and opening the character panel for mode 3. From there the
 * character screen calls back into openLevelSelection(). Awake() fills in the links before a
 * button can use them, and Start() sets the banners and picks the music. The wide banner and the
 * rectangle banner are swapped as a pair, one hidden before the other is shown.
 */
#include "game/menus/MainMenuUIHandler.h"

#include "engine/content/Reflect.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/audio/soundManager.h"
#include "game/core/LoadingScript.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RemoteConfigHandler.h"

namespace {
// A panel that is not set is skipped, so its buttons simply do nothing.
void Show(engine::Ref<engine::SceneObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}
}  // namespace

void MainMenuUIHandler::Awake() {
  const engine::content::Settings& settings = engine::content::Settings::Get();
  // Only an empty link is filled, so one set on the object wins over the settings file.
  if (rateusURL.empty()) rateusURL = settings.GetString("links.rateUs");
  if (MoreAppsURL.empty()) MoreAppsURL = settings.GetString("links.moreApps");
  if (PrivacyPolicyURL.empty()) PrivacyPolicyURL = settings.GetString("links.privacyPolicy");
}

void MainMenuUIHandler::Start() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    // The rectangle may still be up on arrival, since OpenModeGamePlay() shows it before loading
    // mode 1.
    ads->HideRectBanner();
    ads->ShowBanner();
  }
  // A random track of the first music group. The menu music player lives in "Loading"; a menu opened on its own
  // has none and stays quiet.
  soundManager* music = soundManager::instance.Get();
  // The order of the tests matters: each one makes the next access valid, from the player to its
  // groups to the clips of group 0.
  if (!music || music->backgroundMusicClips.empty() || music->backgroundMusicClips[0].clips.empty()) return;
  const soundManager::backgroundMusicClipsData& group = music->backgroundMusicClips[0];
  const int k = engine::Random::Get().Range(0, static_cast<int>(group.clips.size()));
  const std::shared_ptr<engine::AudioClip>& clip = group.clips[static_cast<size_t>(k)];
  if (clip) engine::Log::Info("Main menu music: {}", clip->name());
  music->playMusicSound(clip, group.maxVolum);
}

void MainMenuUIHandler::openmodeSelection() { Show(ModesSelectionPanel, true); }
void MainMenuUIHandler::CloseModeSelection() { Show(ModesSelectionPanel, false); }
void MainMenuUIHandler::opencharacterSelection() { Show(CharacterSelectionPanel, true); }
void MainMenuUIHandler::Closecharacterselection() { Show(CharacterSelectionPanel, false); }
void MainMenuUIHandler::openLevelSelection() { Show(LevelsSelectionPanel, true); }
void MainMenuUIHandler::CloseLevelSelection() { Show(LevelsSelectionPanel, false); }

// The panel opens first and does not depend on the ads. The rectangle then takes the banner's
// place until CloseSettings() swaps them back, and the interstitial shows only if its remote flag
// is on.
void MainMenuUIHandler::OpenSettigs() {
  Show(SettingsPanel, true);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    if (RemoteConfigHandler::GetBool("Max_SettingsButton_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent(AnalyticsEvents::Settings_Button_Clicked);
  }
}

void MainMenuUIHandler::CloseSettings() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
  }
  Show(SettingsPanel, false);
}

// Opens no panel and starts no mode; it only offers the interstitial when the remote flag allows
// it.
void MainMenuUIHandler::PlayButton() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (ads && RemoteConfigHandler::GetBool("Max_Play_Button_Ad")) ads->ShowInterstitial();
}

// Choosing loads nothing, so the player can change the mode until OpenModeGamePlay() runs.
void MainMenuUIHandler::Selectmode1() { modeselector = 1; }
void MainMenuUIHandler::Selectmode2() { modeselector = 2; }
void MainMenuUIHandler::Selectmode3() { modeselector = 3; }

void MainMenuUIHandler::OpenModeGamePlay() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  switch (modeselector) {
    // No scene is loaded here: the player first picks a character, and selectcurrentCharacter()
    // then opens the level panel.
    case 3:
      if (ads) GameAnalytics::LogEvent(AnalyticsEvents::PiboDravos_Mode_Selected);
      Show(CharacterSelectionPanel, true);
      break;
    case 2:
      if (ads) GameAnalytics::LogEvent(AnalyticsEvents::Zem_Pibo_Mode_Selected);
      // Kept outside the ad test so that the scene loads without an ad manager too.
      LoadingScript::Instance().loadscene(5);
      break;
    case 1:
      if (ads) {
        // Of the three modes only this one changes the banners, and it does so before the load
        // begins.
        ads->HideBanner();
        ads->ShowRectBanner();
        GameAnalytics::LogEvent(AnalyticsEvents::Kestros_Mode_Selected);
      }
      LoadingScript::Instance().loadscene(3);
      break;
    default: break;  // no mode chosen yet
  }
}

void MainMenuUIHandler::OpenLink(const std::string& url) {
  // A link that neither the object nor the settings supplied ends here with a warning instead of
  // reaching the platform.
  if (url.empty()) {
    engine::Log::Warn("Main menu: no link set for this button");
    return;
  }
  engine::Application::Of(world()).OpenURL(url);
}

void MainMenuUIHandler::openrateus() { OpenLink(rateusURL); }
void MainMenuUIHandler::moreapps() { OpenLink(MoreAppsURL); }
void MainMenuUIHandler::privacypolicy() { OpenLink(PrivacyPolicyURL); }
void MainMenuUIHandler::ExitGame() { engine::Application::Of(world()).Quit(); }

// `modeselector` is not listed: it is static and belongs to the run, not to one menu object.
SNEAK_REFLECT(MainMenuUIHandler, [](auto& r) {
  r.Field("SettingsPanel", &MainMenuUIHandler::SettingsPanel);
  r.Field("ModesSelectionPanel", &MainMenuUIHandler::ModesSelectionPanel);
  r.Field("CharacterSelectionPanel", &MainMenuUIHandler::CharacterSelectionPanel);
  r.Field("LevelsSelectionPanel", &MainMenuUIHandler::LevelsSelectionPanel);
  r.Field("rateusURL", &MainMenuUIHandler::rateusURL);
  r.Field("MoreAppsURL", &MainMenuUIHandler::MoreAppsURL);
  r.Field("PrivacyPolicyURL", &MainMenuUIHandler::PrivacyPolicyURL);
  r.Method("openmodeSelection", &MainMenuUIHandler::openmodeSelection);
  r.Method("CloseModeSelection", &MainMenuUIHandler::CloseModeSelection);
  r.Method("opencharacterSelection", &MainMenuUIHandler::opencharacterSelection);
  r.Method("Closecharacterselection", &MainMenuUIHandler::Closecharacterselection);
  r.Method("openLevelSelection", &MainMenuUIHandler::openLevelSelection);
  r.Method("CloseLevelSelection", &MainMenuUIHandler::CloseLevelSelection);
  r.Method("OpenSettigs", &MainMenuUIHandler::OpenSettigs);
  r.Method("CloseSettings", &MainMenuUIHandler::CloseSettings);
  r.Method("PlayButton", &MainMenuUIHandler::PlayButton);
  r.Method("Selectmode1", &MainMenuUIHandler::Selectmode1);
  r.Method("Selectmode2", &MainMenuUIHandler::Selectmode2);
  r.Method("Selectmode3", &MainMenuUIHandler::Selectmode3);
  r.Method("OpenModeGamePlay", &MainMenuUIHandler::OpenModeGamePlay);
  r.Method("openrateus", &MainMenuUIHandler::openrateus);
  r.Method("moreapps", &MainMenuUIHandler::moreapps);
  r.Method("privacypolicy", &MainMenuUIHandler::privacypolicy);
  r.Method("ExitGame", &MainMenuUIHandler::ExitGame);
});
