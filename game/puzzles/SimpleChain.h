#pragma once

#include "engine/core/Component.h"

// One link of the chains around the chained door. It hangs on a kinematic body until dropped.
class SimpleChain : public engine::Component {
  SNEAK_COMPONENT(SimpleChain)
 public:
  // Lets the link fall under gravity.
  void DropMe();
};
