#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/dragRotation.h"

// The vehicle-and-level menu: a main panel, the vehicle shop with its turning preview, the mode (episode)
// panel, five levels per mode unlocked in order by the mode's clear count, the volume sliders and the exit
// question. It keeps its own "Coins" and starts a classic level through the timed "Loading" screen.
//
// Each level button has three faces by position: child 0 locked, child 1 cleared, child 2 next to play.
class MenuController final : public engine::Component {
  SNEAK_COMPONENT(MenuController)
 public:
  engine::Ref<engine::SceneObject> mainPnl;
  engine::Ref<engine::SceneObject> VahicleSelectPnl;
  engine::Ref<engine::SceneObject> LevelSelectPnl;
  engine::Ref<engine::SceneObject> settingPnl;
  engine::Ref<engine::SceneObject> buyBtn;
  engine::Ref<engine::SceneObject> SelectBtn;
  engine::Ref<engine::SceneObject> VahiclePrice;
  engine::Ref<engine::ui::Text> mainCoinTxt;
  engine::Ref<engine::ui::Text> vahicleCoinTxt;
  engine::Ref<engine::ui::Text> lvlCoinTxt;
  engine::Ref<engine::ui::Text> warnningEnoughCoinVahicleTxt;
  engine::Ref<engine::ui::Text> VahiclePriceText;
  engine::Ref<engine::SceneObject> EpisodeSelectionPanel;
  engine::Ref<engine::SceneObject> ExitPanel;
  int vahicleIndx = 0;
  std::vector<engine::Ref<engine::SceneObject>> vahicles;
  std::vector<engine::Ref<engine::SceneObject>> levels;
  std::vector<int> vahiclePricesValue;
  engine::Ref<engine::ui::Slider> volumeSlider;
  engine::Ref<engine::ui::Slider> musicSlider;
  engine::Ref<dragRotation> DragObject;
  bool RewardVideoCoins = false;
  bool RewardUnlockLevel = false;
  int levelToUnlockAsReward = 0;
  // Empty links are taken from the settings file ("links.rateUs", "links.moreApps", "links.privacyPolicy").
  std::string rateUsURL;
  std::string moreAppsURL;
  std::string privacyPolicyURL;

  void Awake() override;
  void Start() override;

  void settingBtn();
  void gotoVahicleSelection();
  void GoToEpisodeSelection();
  void gotoLevelSelection(int mode);
  void GoToCustomizePanel(std::string PanelName);
  void CharSectionBackButton();
  void NextCharacter();
  void PreviousCharacter();
  void CharacterChangeCheck(int index);
  void selectVahicleBtn();
  void buyVahicleBtn();
  void ItemUnlocked();
  void NotEnoughCoins(std::string item);
  void selectLevelBtn(int indxx);
  void gotoGamePlay();
  void checkClearLevels();
  void ResetCharacter();
  void updateCoins();
  void UnlockLevelAsReward(int index) { levelToUnlockAsReward = index; }
  void GiveRewardAfterAd(int value);
  void OnVolumeChange();
  void OnMusicVolumeChange();
  void buttonClick();
  void buttonClick(std::string soundName);
  void exitBtnAction();
  void QuitApp();
  void rateUsBtn();
  void moreAppsBtn();
  void PrivacyPolicy();

  // Scene wiring for the two rewarded videos: arm the reward, then the ad manager's rewarded video pays it
  // through GiveRewardAfterAd when the player has watched it to the end.
  void WatchVideoForCoins();
  void WatchVideoForLevel(int clearCount);

 private:
  void ShowVehicle(int index);
  void ShowMessage(const std::string& text);
  void OpenLink(const std::string& url);
  engine::Routine HideMessageLater();
  engine::Routine CountCoinsUp(int from);
  engine::Routine StartLevel();
};
