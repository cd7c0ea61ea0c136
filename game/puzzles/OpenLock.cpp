/*
 * Turns a press in the padlock view into typed entry and hands the text to the padlock controller.
 * Update watches for the press, OpenPinArea wires and shows the field, and Check stores the text
 * in playerCombi before the controller compares it.
 */
#include "game/puzzles/OpenLock.h"

#include "engine/input/InputSystem.h"

void OpenLock::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  const bool touchBegan = input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
  // Mouse and touch are joined in one condition, so a press reported by both opens the area once.
  if (input.GetMouseButtonDown(0) || touchBegan) OpenPinArea();
}

void OpenLock::OnDisable() {
  if (inputF) inputF->gameObject().SetActive(false);
}

void OpenLock::OpenPinArea() {
  if (!inputF) return;
  engine::ui::InputField& field = *inputF;
  // One check per event, however often the area is opened.
  field.onSubmit.RemoveAllListeners();
  field.onEndEdit.RemoveAllListeners();
  field.onValueChanged.RemoveAllListeners();
  // The three events share one callback, so the same text may be checked twice. That does no harm:
  // a wrong entry changes nothing, and after unlocking the controller returns early.
  auto check = [self = engine::Ref<OpenLock>(this)](const std::string&) {
    if (self) self->Check();
  };
  field.onSubmit.AddListener(check);
  field.onEndEdit.AddListener(check);
  field.onValueChanged.AddListener(check);
  field.gameObject().SetActive(true);
  field.ActivateInputField();
}

void OpenLock::OK() { Check(); }

void OpenLock::Check() {
  if (!inputF || !_padlockController) return;
  _padlockController->playerCombi = inputF->text();
  _padlockController->CheckCombination();
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(OpenLock, [](auto& r) {
  r.Field("_padlockController", &OpenLock::_padlockController);
  r.Field("inputF", &OpenLock::inputF);
  r.Method("OpenPinArea", &OpenLock::OpenPinArea);
  r.Method("OK", &OpenLock::OK);
  r.Method("Check", &OpenLock::Check);
});
