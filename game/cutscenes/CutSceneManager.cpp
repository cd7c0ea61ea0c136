/*
 * Plays a timeline chosen by index through one shared director and, independently, shows the
 * completion panel. A bad index or a missing director ends in a warning before the director is
 * touched, so whatever it was playing goes on.
 */
#include "game/cutscenes/CutSceneManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

// Indices count from zero: with three timelines, 0 to 2 play and 3 only warns.
void CutSceneManager::PlayCutsceneNum(int indexofcutscene) {
  // A number the scene has no cutscene for is a wiring mistake: say so and play nothing rather than read
  // past the list.
  if (indexofcutscene < 0 || indexofcutscene >= static_cast<int>(timelines.size())) {
    engine::Log::Warn("There is no cutscene number {} ({} in this scene)", indexofcutscene, timelines.size());
    return;
  }
  engine::PlayableDirector* director = playabledirector.Get();
  if (!director) {
    engine::Log::Warn("CutSceneManager has no director to play cutscene {}", indexofcutscene);
    return;
  }
  // The asset must be in place before the graph is rebuilt from it, and the time is reset before
  // Play so that a director stopped midway does not resume there.
  director->playableAsset = timelines[static_cast<size_t>(indexofcutscene)];
  director->RebuildGraph();
  director->SetTime(0);
  director->Play();
}

void CutSceneManager::ShowLevelComplete() {
  if (LevelCompletePanel) LevelCompletePanel->SetActive(true);
}

SNEAK_REFLECT(CutSceneManager, [](auto& r) {
  r.Field("playabledirector", &CutSceneManager::playabledirector);
  r.Field("timelines", &CutSceneManager::timelines);
  r.Field("LevelCompletePanel", &CutSceneManager::LevelCompletePanel);
  r.Field("Cutsceobjects", &CutSceneManager::Cutsceobjects);
  r.Field("Cut_Scenes_Pref", &CutSceneManager::Cut_Scenes_Pref);
  r.Method("PlayCutsceneNum", &CutSceneManager::PlayCutsceneNum);
  r.Method("ShowLevelComplete", &CutSceneManager::ShowLevelComplete);
});
