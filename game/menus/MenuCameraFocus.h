#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/menus/SmoothFollowMainMenu.h"

// On a menu panel that needs the camera on one thing (the character preview): while the panel shows, the menu
// camera follows only `focus`; when it closes, the camera goes back to touring its targets.
class MenuCameraFocus : public engine::Component {
  SNEAK_COMPONENT(MenuCameraFocus)
 public:
  engine::Ref<SmoothFollowMainMenu> follow;
  engine::Ref<engine::SceneObject> focus;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> saved_;
  int savedIndex_ = 0;
  bool focused_ = false;
};
