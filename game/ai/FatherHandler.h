#pragma once

#include "game/core/Singleton.h"

// The Father. For now he only answers the pizza countdown; his routines, sight and chase come with the
// parents.
class FatherHandler : public Singleton<FatherHandler> {
  SNEAK_COMPONENT(FatherHandler)
 public:
  bool isGoingforPizza = false;

  void GetPizza();
};
