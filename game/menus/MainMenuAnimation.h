#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"

// Plays the menu prop's clip "RobotIntocar" forwards for 3 seconds, then backwards for 3, for as long as the
// prop lives.
class MainMenuAnimation : public engine::Component {
  SNEAK_COMPONENT(MainMenuAnimation)
 public:
  engine::Ref<engine::Animation> Anim;
  static constexpr const char* kClip = "RobotIntocar";

  void Start() override;

 private:
  engine::Routine Loop();
};
