#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Plays one of the scene's prepared cutscenes by its place in `timelines`, always from the start, replacing
// whatever the director was playing. A cutscene's last clip can show the level-complete panel.
class CutSceneManager : public engine::Component {
  SNEAK_COMPONENT(CutSceneManager)
 public:
  // Key names kept with the manager; nothing stores them yet.
  static constexpr std::string_view Cut_Scenes_Are_Completed = "CutScenesAreCompleted";

  engine::Ref<engine::PlayableDirector> playabledirector;
  std::vector<std::shared_ptr<engine::TimelineAsset>> timelines;
  engine::Ref<engine::SceneObject> LevelCompletePanel;
  std::vector<engine::Ref<engine::SceneObject>> Cutsceobjects;
  std::string Cut_Scenes_Pref = "CutScenesPref";

  void PlayCutsceneNum(int indexofcutscene);
  void ShowLevelComplete();
};
