#pragma once

#include <string>

#include "engine/core/Component.h"

// Home from a classic level played from the vehicle-and-level menu goes back to that menu's mode panel: the
// classic HUD's home buttons call Arm() after the HUD's own home, which has just cleared the flag. In any other
// build list (the main menu's classic card) nothing changes, so the vehicle menu opens on its main panel the
// next time it is entered from the main menu.
class ModesReturn final : public engine::Component {
  SNEAK_COMPONENT(ModesReturn)
 public:
  std::string buildList = "Vehicle";

  void Arm();
};
