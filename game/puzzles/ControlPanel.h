#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"

// The house's door control panel. A PIN is drawn when the scene starts and written on a label somewhere
// in the house; finishing the edit of the PIN field with it unlocks the doors the panel guards (they stay
// shut until the player opens them). A wrong PIN does nothing.
class ControlPanel : public engine::Component {
  SNEAK_COMPONENT(ControlPanel)
 public:
  engine::Ref<engine::ui::InputField> inputField;
  std::string pin;
  std::vector<engine::Ref<SimpleDoubleAnimationObj>> door;
  engine::Ref<engine::ui::Text> pinTxt;

  void Start() override;
  void CheckPin();

  // A number from 1000 to 9998, any digits.
  static std::string DrawPin(engine::Random& random);
};
