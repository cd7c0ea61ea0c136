// Which scenes the game's components open when they run, for the content validator: each must be in the
// build list that is active at that moment. Indices are the ones the callers hand to the persistent loader
// (whose scene adds the first scene in front, so they are used as they stand).
#include "engine/content/Reflect.h"
#include "engine/content/Validate.h"

namespace {
using engine::content::RegisterSceneOpener;

const engine::content::AutoRegister kOpeners{[] {
  RegisterSceneOpener("First", {.names = {"Loading"}});
  RegisterSceneOpener("LoadingScript", {.indices = {2}});
  RegisterSceneOpener("GameSplash", {.names = {"Main_Menu"}});
  // The vehicle menu sets the target of its loading screen to the classic scene before it goes there.
  RegisterSceneOpener("loadingHandler", {.names = {"GamePlay 3-New"}});
  RegisterSceneOpener("LoadingSce", {.names = {"MainMenu", "GamePlay 3- ShoppingMall", "GamePlay 3-New"}});
  RegisterSceneOpener("MenuController", {.names = {"Loading"}});
  RegisterSceneOpener("Menus_Script_Handler", {.names = {"Loading"}});
  RegisterSceneOpener("MainMenuUIHandler", {.indices = {3, 5}});
  RegisterSceneOpener("locksunlock", {.indices = {4}});
  RegisterSceneOpener("UIHandler", {.indices = {2, 5}});
  RegisterSceneOpener("GamePlayManagerMode2", {.indices = {2, 4}});
  RegisterSceneOpener("GamePlayHud", {.indices = {2, 3}});
  RegisterSceneOpener("LevelLoader", {.indices = {2}});
}};
}  // namespace
