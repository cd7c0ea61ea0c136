#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

// Builds a classic level when the level scene starts: the shared environment "Assets/Environment" and the
// level "Mode<m>/Level0<n+1>" (m the stored "Mode", n the stored "selectedLevel"), from the named resources
// under content/resources.
//
// A level the game does not ship (a mode or a level number beyond the last) is not left as an empty world:
// the loader logs the error, shows it on `errorPanel` / `errorText` and goes back to the main menu after
// `secondsBeforeMenu` (real time).
class LevelLoader : public engine::Component {
  SNEAK_COMPONENT(LevelLoader)
 public:
  engine::Ref<engine::SceneObject> errorPanel;
  engine::Ref<engine::ui::Text> errorText;
  float secondsBeforeMenu = 3;

  // "Mode1/Level01" for mode 1, level index 0; "Mode1/Level010" for level index 9.
  static std::string LevelResourceName(int mode, int levelIndex);

  void Awake() override;

 private:
  void ShowMissing(const std::string& resource, const std::string& why);
  engine::Routine BackToMenu();
};
