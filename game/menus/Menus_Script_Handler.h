#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

// The episode menu: a main screen, a character shop (every character is owned from the first start on), ten
// numbered episode levels, the sound and music switches and the rate dialog. A level starts through the timed
// "Loading" screen of the episode family, which opens the gameplay scene for "Selected_level".
//
// Each level button has three faces by position: child 0 locked, child 1 open, child 2 the last one opened.
class Menus_Script_Handler final : public engine::Component {
  SNEAK_COMPONENT(Menus_Script_Handler)
 public:
  engine::Ref<engine::SceneObject> CharacterSelectPanel;
  engine::Ref<engine::SceneObject> SelectCharButton;
  engine::Ref<engine::SceneObject> BuyCharButton;
  engine::Ref<engine::SceneObject> CharPriceText;
  engine::Ref<engine::SceneObject> NotEnoughMoney;
  std::vector<engine::Ref<engine::SceneObject>> characters;
  std::vector<int> charPrice;
  engine::Ref<engine::SceneObject> RateUSDialog;
  engine::Ref<engine::SceneObject> main_menu_screen;
  engine::Ref<engine::SceneObject> level_selection;
  engine::Ref<engine::ui::Text> CoinsMainMenu;
  int characterIndex = 0;
  std::vector<engine::Ref<engine::SceneObject>> level;
  int playerPrefUnlockValue = 0;
  engine::Ref<engine::SceneObject> SoundON;
  engine::Ref<engine::SceneObject> SoundOff;
  engine::Ref<engine::SceneObject> MusicON;
  engine::Ref<engine::SceneObject> MusicOFF;
  engine::Ref<engine::SceneObject> MenuMusic;
  engine::Ref<engine::SceneObject> SettingDialog;
  // Empty links are taken from the settings file ("links.rateUs", "links.moreApps").
  std::string storeURL;
  std::string moreAppsURL;

  void Awake() override;
  void Start() override;

  void playButton();
  void NextCharacter();
  void PreviousCharacter();
  void CharacterChangeCheck(int index);
  void BuyCharacter();
  void SelectCharacterButton();
  void level_selection_initaliztion();
  void levelCheck();
  void PlayLevel(int levelNumber);
  void backButton();
  void OnsettingPressed();
  void CloseSetting();
  void OnSoundPressed();
  void OnMusicPressed();
  void OnRateUsMarket();
  void closeRateUsDialog();
  void moreAppsButton();
  void ExitGame();

 private:
  void ShowCharacter(int index);
  void PlayMenuMusic(bool play);
  engine::Routine HideNotEnoughMoney();
};
