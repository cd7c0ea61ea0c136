#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The vehicle menu's timed loading screen: plays a random menu track and, 6 seconds after it is shown, opens
// the scene named in currentSceneChangeDetails::sceneName.
class loadingHandler final : public engine::Component {
  SNEAK_COMPONENT(loadingHandler)
 public:
  // Set until the first loading screen of the run starts; the app-open ad would show only before it.
  static inline bool ShowAppOpenOnceOnly = true;

  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine OpenTarget();
};
