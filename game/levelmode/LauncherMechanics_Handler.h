#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The rocket launcher: each press plays the firing sound and, half a second (game time) later, makes a copy
// of the projectile template at the spawn point, turned as the template is. Presses are neither limited nor
// queued: each has its own routine.
//
// The template is a named resource ("Assets/Rocket"): objects are made from content files, so the copy comes
// from the template's file rather than from a live object.
class LauncherMechanics_Handler : public engine::Component {
  SNEAK_COMPONENT(LauncherMechanics_Handler)
 public:
  engine::Ref<engine::SceneObject> rocketSpawn_Point;
  std::string rocket;
  engine::Ref<engine::AudioSource> fireRocket;

  void rocketLauncher_Clicked();

 private:
  engine::Routine Fire();
};
