#include "game/puzzles/PadlockController.h"

#include "engine/core/World.h"
#include "game/core/UIHandler.h"
#include "game/puzzles/NotepadHandler.h"

namespace PadlockSystem {

std::string PadlockController::DrawCombination(engine::Random& random) {
  std::string combination;
  do {
    combination = std::to_string(random.Range(1000, 9999));
  } while (combination.find('0') != std::string::npos);
  return combination;
}

std::string PadlockController::WheelCombination() const {
  return std::to_string(combinationRow1) + std::to_string(combinationRow2) + std::to_string(combinationRow3) +
         std::to_string(combinationRow4);
}

void PadlockController::Awake() {
  if (!mainCamera) mainCamera = engine::Camera::main(world());
  // The close-up view is normally switched off when the scene loads, so its animator is looked up among
  // inactive children too.
  if (!lockAnim && cameraPadlock) lockAnim = cameraPadlock->GetComponentInChildren<engine::Animator>(true);
  combinationRow1 = combinationRow2 = combinationRow3 = combinationRow4 = 1;
}

void PadlockController::Start() {
  yourCombination = DrawCombination(engine::Random::Get());
  if (notepad && notepad->noteTxt) notepad->noteTxt->SetText("Your Pin is " + yourCombination);
}

void PadlockController::ShowPadlock() {
  if (cameraPadlock) cameraPadlock->SetActive(true);
  if (mainCamera) mainCamera->transform().SetLocalEulerAngles({0, 0, 0});
}

void PadlockController::DisablePadlock() {
  if (cameraPadlock) cameraPadlock->SetActive(false);
  UIHandler::EnableCFCGInteractable();
}

void PadlockController::CheckCombination() {
  if (hasUnlocked) return;  // the lock opens only once, whatever is typed or turned afterwards
  // The wheels show 1 to 9 like the combination's digits, so turning them to the notepad's number opens
  // the lock as well as typing it does.
  if (playerCombi != yourCombination && WheelCombination() != yourCombination) return;
  hasUnlocked = true;
  UnlockPadlock();
}

void PadlockController::UnlockPadlock() { StartRoutine(OpenLockRoutine()); }

engine::Routine PadlockController::OpenLockRoutine() {
  if (lockAnim) lockAnim->Play(kOpenState);
  co_await engine::WaitForSeconds{kOpenSeconds};
  if (cameraPadlock) cameraPadlock->SetActive(false);
  unlock.Invoke();
  UIHandler::EnableCFCGInteractable();
  gameObject().SetActive(false);  // the padlock is gone for the rest of the scene
}

}  // namespace PadlockSystem

#include "engine/content/Reflect.h"

namespace PadlockSystem {
SNEAK_REFLECT(PadlockController, [](auto& r) {
  r.Field("notepad", &PadlockController::notepad);
  r.Field("yourCombination", &PadlockController::yourCombination);
  r.Field("playerCombi", &PadlockController::playerCombi);
  r.Field("hasUnlocked", &PadlockController::hasUnlocked);
  r.Field("mainCamera", &PadlockController::mainCamera);
  r.Field("combinationRow1", &PadlockController::combinationRow1);
  r.Field("combinationRow2", &PadlockController::combinationRow2);
  r.Field("combinationRow3", &PadlockController::combinationRow3);
  r.Field("combinationRow4", &PadlockController::combinationRow4);
  r.Field("cameraPadlock", &PadlockController::cameraPadlock);
  r.Field("lockAnim", &PadlockController::lockAnim);
  r.Field("unlock", &PadlockController::unlock);
  r.Method("ShowPadlock", &PadlockController::ShowPadlock);
  r.Method("DisablePadlock", &PadlockController::DisablePadlock);
  r.Method("CheckCombination", &PadlockController::CheckCombination);
});
}  // namespace PadlockSystem
