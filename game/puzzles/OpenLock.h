#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "game/puzzles/PadlockController.h"

// The typed entry of the padlock close-up: any tap in the view opens the text field with the keyboard, and
// every change of the text is checked, so the lock opens the moment the combination is typed, without a
// submit.
class OpenLock : public engine::Component {
  SNEAK_COMPONENT(OpenLock)
 public:
  engine::Ref<PadlockSystem::PadlockController> _padlockController;
  engine::Ref<engine::ui::InputField> inputF;

  void Update() override;
  void OnDisable() override;

  void OpenPinArea();
  void OK();
  void Check();
};
