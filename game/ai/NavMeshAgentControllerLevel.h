#pragma once

#include "game/ai/NavMeshAgentController.h"

// The level-mode walker: the same walk, shown with the state "Point".
class NavMeshAgentControllerLevel : public NavMeshAgentController {
  SNEAK_COMPONENT(NavMeshAgentControllerLevel)

 protected:
  std::string_view MovingState() const override { return "Point"; }
};
