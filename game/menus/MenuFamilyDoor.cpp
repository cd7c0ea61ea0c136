/*
 * Switches the game to a build list, opens one of its scenes, and registers which fields of the
 * door name that scene.
 */
#include "game/menus/MenuFamilyDoor.h"

#include "engine/content/Reflect.h"
#include "engine/content/Validate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LoadingScript.h"

void MenuFamilyDoor::Open() {
  engine::SceneManager& scenes = world().scenes();
  const std::string list = buildList.empty() ? std::string(engine::SceneManager::kMainBuildList) : buildList;
  // The switch comes first because the scene is opened from the chosen list; if it fails, nothing
  // is opened.
  if (!scenes.UseBuildList(list)) return;
  if (buildIndex >= 0) {
    LoadingScript::Instance().loadscene(buildIndex);
  } else if (!sceneName.empty()) {
    scenes.LoadScene(sceneName);
  } else {
    engine::Log::Warn("MenuFamilyDoor \"{}\": no scene to open in the build list \"{}\"", gameObject().name(), list);
  }
}

SNEAK_REFLECT(MenuFamilyDoor, [](auto& r) {
  r.Field("buildList", &MenuFamilyDoor::buildList);
  r.Field("sceneName", &MenuFamilyDoor::sceneName);
  r.Field("buildIndex", &MenuFamilyDoor::buildIndex);
  r.Method("Open", &MenuFamilyDoor::Open);
});

namespace {
// Registered during static initialisation; the field names given here are the same strings as in
// the reflection block above.
const engine::content::AutoRegister kOpens{[] {
  engine::content::RegisterSceneOpener(
      "MenuFamilyDoor", {.nameFields = {"sceneName"}, .indexFields = {"buildIndex"}, .listField = "buildList"});
}};
}  // namespace
