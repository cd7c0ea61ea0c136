#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/Singleton.h"

class DrawerOpener;
class KitchenCabnitOpener;

// The level mode's run: switches on the selected level, pauses and resumes, ends the run once (complete pays
// the level's "PlayerCoins" reward, fail shows the fail panel) and leaves through home, restart or next, where
// next opens the following level in order. It also lends the level's interactables the shared action button,
// the computer panel and the player's hand.
class GamePlayManagerMode2 : public Singleton<GamePlayManagerMode2> {
  SNEAK_COMPONENT(GamePlayManagerMode2)
 public:
  // Not 0: the world is held rather than frozen solid, and the loader sets it back to 1.
  static constexpr float kPausedTimeScale = 0.00001f;

  engine::Ref<engine::SceneObject> GamePausePanel;
  engine::Ref<engine::SceneObject> GameCompletePanel;
  engine::Ref<engine::SceneObject> GameFailPanel;
  engine::Ref<engine::ui::Button> DrawerOpenButton;
  int32_t currentlevelno = 0;
  std::vector<engine::Ref<engine::SceneObject>> Levels;
  std::vector<engine::Ref<DrawerOpener>> alldrawers;
  std::vector<engine::Ref<KitchenCabnitOpener>> allcabnits;
  engine::Ref<engine::SceneObject> computerPanel;
  std::vector<int32_t> LevelRewards;
  engine::Ref<engine::SceneObject> Player;
  engine::Ref<engine::SceneObject> playerhandpos;
  bool GameOverStatus = false;

  void Start() override;

  void gamepause();
  void gameResume();
  void ShowGameCompletePanel();
  void ShowGameFailPanel();
  void gotohome();
  void Restartgame();
  void NextButton();

  bool isanydraweropen() const;
  bool isanycabnitopen() const;
  bool isanythingopen() const;

  // "Pibo_Level_<stored Temp_Level_Selected><suffix>", logged only while the ad manager exists.
  static void LogLevelEvent(std::string_view suffix);

 private:
  void Load(int scene);
};
