#pragma once

#include <string>

#include "engine/core/Component.h"

// Lets a menu button play an effect of the persistent menu sound player ("buttonClick"), which lives in
// another scene than the button's own.
class MenuSound : public engine::Component {
  SNEAK_COMPONENT(MenuSound)
 public:
  void Play(std::string effect);
};
