#pragma once

#include <string>

#include "engine/core/Component.h"

// The way between the main menu and the two secondary menus. Each secondary menu keeps a build list of its own
// (its own "Loading", its own menu scene and the gameplay scenes it opens), so that its timed loading screen
// can be called "Loading" beside the persistent loader's. The door switches the game to `buildList` and then
// opens a scene of that list: through the persistent loader's bar when `buildIndex` is set (0 or more), else
// `sceneName` at once.
class MenuFamilyDoor final : public engine::Component {
  SNEAK_COMPONENT(MenuFamilyDoor)
 public:
  std::string buildList;  // empty: the main list of build.json
  std::string sceneName;
  int buildIndex = -1;

  void Open();
};
