#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

// The objective hint panel. Hints are shown in list order, one step per ShowHint(); once the last one has
// been shown, every later call shows a random hint among those still open or marked to repeat. The puzzles
// report a finished objective by its position in the list.
class HintHandler : public Singleton<HintHandler> {
  SNEAK_COMPONENT(HintHandler)
 public:
  struct Hint {
    std::string hintTxt;
    std::vector<engine::Ref<engine::SceneObject>> hintHUD;
    bool isComplete = false;
    bool repeat = false;
  };
  enum class HintState {
    RoomLock = 0,
    Laptop = 1,
    MainDoor = 2,
    DoorBell = 3,
    Dogs = 4,
    TapeRecorder = 5,
    ControlPanel = 6
  };

  std::vector<Hint> hints;
  int hintCount = 0;
  engine::Ref<engine::SceneObject> hintObj;
  engine::Ref<engine::ui::Text> hintTxt;

  bool hintsComplete() const { return hintsComplete_; }

  void Start() override;
  void ShowHint();
  void CompleteHint(int num);

 private:
  void ShowOnly(const Hint& hint);
  void ShowRandomOpenHint();

  bool hintsComplete_ = false;
};
