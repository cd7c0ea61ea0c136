/*
 * Turns the stored mode and level into a resource name, loads that level and the shared
 * environment, and places both in this object's scene. All of it happens in Awake. If either load
 * fails, the error path takes over and a routine returns to the menu.
 */
#include "game/boot/LevelLoader.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LoadingScript.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"

std::string LevelLoader::LevelResourceName(int mode, int levelIndex) {
  // The 0 is a fixed prefix, not padding, and the stored index counts from 0: mode 2 with index 3
  // gives "Mode2/Level04".
  return "Mode" + std::to_string(mode) + "/Level0" + std::to_string(levelIndex + 1);
}

void LevelLoader::Awake() {
  const int mode = engine::Prefs::GetInt("Mode", 1);
  const int level = engine::Prefs::GetInt("selectedLevel", 0);
  // The start event is logged only when the ads wrapper exists, and before the level is known to
  // load.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
    GameAnalytics::LogEvent(GameAnalytics::ClassicEvent(mode, level, "_Start"));
  }
  // Both resources are checked before either is built, so a missing level leaves no half-built world.
  const std::string environmentName = "Assets/Environment";
  const std::string levelName = LevelResourceName(mode, level);
  std::string error;
  auto environment = engine::content::LoadResource(environmentName, &error);
  if (!environment) return ShowMissing(environmentName, error);
  auto levelResource = engine::content::LoadResource(levelName, &error);
  if (!levelResource) return ShowMissing(levelName, error);
  engine::Scene& scene = gameObject().scene();
  engine::content::Instantiate(*environment, scene);
  engine::content::Instantiate(*levelResource, scene);
  // These pointers would still hold the two resources, so they are dropped before the release of
  // unused ones.
  environment.reset();
  levelResource.reset();
  engine::content::ReleaseUnusedResources();
}

void LevelLoader::ShowMissing(const std::string& resource, const std::string& why) {
  engine::Log::Error("The classic level \"{}\" cannot be built: {}", resource, why);
  // Panel and text are each optional; the return to the menu does not depend on them.
  if (errorText) errorText->SetText("This level is not available (" + resource + ").\nBack to the main menu...");
  if (errorPanel) errorPanel->SetActive(true);
  StartRoutine(BackToMenu());
}

engine::Routine LevelLoader::BackToMenu() {
  co_await engine::WaitForSecondsRealtime{secondsBeforeMenu};
  // A build list index, also registered for this class in SceneOpeners.cpp, so the two must change
  // together.
  LoadingScript::Instance().loadscene(2);
}

SNEAK_REFLECT(LevelLoader, [](auto& r) {
  r.Field("errorPanel", &LevelLoader::errorPanel);
  r.Field("errorText", &LevelLoader::errorText);
  r.Field("secondsBeforeMenu", &LevelLoader::secondsBeforeMenu);
});
