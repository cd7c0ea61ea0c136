/*
 * Passes a classic level's scene events on to the HUD and the camera. Awake finds the HUD and
 * keeps its object, and the other calls fetch the component from that object when needed. Without
 * a HUD or camera they do nothing.
 */
#include "game/levelmode/LevelHandler.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"
#include "game/levelmode/GamePlayHud.h"

namespace {
GamePlayHud* HudOf(const engine::Ref<engine::SceneObject>& hud) {
  return hud ? hud->GetComponent<GamePlayHud>() : nullptr;
}
}  // namespace

void LevelHandler::Awake() {
  // A HUD set in the scene is replaced only if the search finds one.
  if (GamePlayHud* hud = GamePlayHud::Find(gameObject().scene())) gamePlayHUD = &hud->gameObject();
}

void LevelHandler::HideShowGamePlayHUD(bool state) {
  if (gamePlayHUD) gamePlayHUD->SetActive(state);
}

void LevelHandler::LevelComplete() {
  if (GamePlayHud* hud = HudOf(gamePlayHUD)) hud->ShowLevelCompleteDialog();
}

void LevelHandler::ClickSound() {
  if (GamePlayHud* hud = HudOf(gamePlayHUD)) hud->PlayClickSound();
}

void LevelHandler::SetCameraXvalues(float xValue) {
  if (thirdPersonCamera) StartRoutine(TurnCameraLater(xValue));
}

engine::Routine LevelHandler::TurnCameraLater(float xValue) {
  co_await engine::WaitForSeconds{0.35f};
  // Checked again, since the camera may have gone during the wait. Calls do not cancel each other:
  // 90 at 0 s and 180 at 0.1 s turn the camera at 0.35 s and 0.45 s.
  if (engine::ThirdPersonCamera* camera = thirdPersonCamera.Get()) camera->SetHorizontalLook(xValue);
}

SNEAK_REFLECT(LevelHandler, [](auto& r) {
  r.Field("player", &LevelHandler::player);
  r.Field("gamePlayHUD", &LevelHandler::gamePlayHUD);
  r.Field("thirdPersonCamera", &LevelHandler::thirdPersonCamera);
  r.Method("HideShowGamePlayHUD", &LevelHandler::HideShowGamePlayHUD);
  r.Method("LevelComplete", &LevelHandler::LevelComplete);
  r.Method("ClickSound", &LevelHandler::ClickSound);
  r.Method("SetCameraXvalues", &LevelHandler::SetCameraXvalues);
});
