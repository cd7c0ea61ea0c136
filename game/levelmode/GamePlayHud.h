#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class soundManager;
namespace engine {
class Scene;
}

// The classic levels' HUD: pause and resume (with the game's sounds paused and resumed), restart, home and
// next, the level-complete sequence (200 "Coins", the mode's next level unlocked, the special end after the
// fifth level) and the fail panel two seconds after a hazard.
class GamePlayHud : public engine::Component {
  SNEAK_COMPONENT(GamePlayHud)
 public:
  engine::Ref<engine::SceneObject> PauseDialog;
  engine::Ref<engine::SceneObject> LevelComplete;
  engine::Ref<engine::SceneObject> LevelFail;
  engine::Ref<soundManager> SoundManager_;
  int32_t selectedLevel = 0;
  int32_t unlockedLevel = 0;
  int32_t mode = 1;

  // The game's time scale while paused: not 0, so that the world is held rather than frozen solid.
  static constexpr float kPausedTimeScale = 0.0001f;

  void Awake() override;

  void ShowLevelCompleteDialog();
  void ShowFailedDialog();
  void OnPausePressed();
  void OnResumePressed();
  void OnRestartPressed();
  void OnHomePressed();
  void OnNextPressed();
  void PlayClickSound();

  // "Mode0<mode>_Level0<level><suffix>" from the stored "Mode" and "selectedLevel", logged while the ad manager
  // exists.
  static void LogClassicEvent(std::string_view suffix);

  // The HUD of `scene` (active or not), else of any loaded scene: a level built while its scene is still
  // loading finds the HUD beside it.
  static GamePlayHud* Find(engine::Scene& scene);

 private:
  engine::Routine ShowLevelComplete();
  engine::Routine ShowDialog();
  static void SetLeaveToMenuFlags();
};
