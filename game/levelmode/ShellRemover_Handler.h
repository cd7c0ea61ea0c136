#pragma once

#include "engine/core/Component.h"

// A spent shell casing: thrown out along its forward direction when it wakes (a force of 40 to 69), removed
// half a second (game time) later.
class ShellRemover_Handler : public engine::Component {
  SNEAK_COMPONENT(ShellRemover_Handler)
 public:
  void Awake() override;

 private:
  engine::Routine RemoveLater();
};
