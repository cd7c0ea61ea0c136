#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/Singleton.h"

// The main menu's controller: switches its panels, remembers the chosen mode and starts it (mode 1 the classic
// levels, mode 2 the house, mode 3 the characters and then the levels), plays a menu track, places the banners,
// shows the interstitials remote config asks for on the play and settings buttons, and opens the links.
//
// Every ad step and every analytics event waits for the ad manager: a menu opened without the persistent
// objects still switches panels and loads scenes, silently.
class MainMenuUIHandler : public Singleton<MainMenuUIHandler> {
  SNEAK_COMPONENT(MainMenuUIHandler)
 public:
  engine::Ref<engine::SceneObject> SettingsPanel;
  engine::Ref<engine::SceneObject> ModesSelectionPanel;
  engine::Ref<engine::SceneObject> CharacterSelectionPanel;
  engine::Ref<engine::SceneObject> LevelsSelectionPanel;
  // Empty links are taken from the settings file ("links.rateUs", "links.moreApps", "links.privacyPolicy").
  std::string rateusURL;
  std::string MoreAppsURL;
  std::string PrivacyPolicyURL;
  // The chosen mode, 1 to 3; 0 until a mode button is pressed. Kept for the whole run, across scene changes,
  // so a player coming back to the menu starts the same mode again with one press.
  static inline int modeselector = 0;

  void Awake() override;
  void Start() override;

  void openmodeSelection();
  void CloseModeSelection();
  void opencharacterSelection();
  void Closecharacterselection();
  void openLevelSelection();
  void CloseLevelSelection();
  void OpenSettigs();
  void CloseSettings();
  void PlayButton();
  void Selectmode1();
  void Selectmode2();
  void Selectmode3();
  void OpenModeGamePlay();
  void openrateus();
  void moreapps();
  void privacypolicy();
  void ExitGame();

 private:
  void OpenLink(const std::string& url);
};
