#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

class NotepadHandler;

namespace PadlockSystem {

// The padlock on the kids' room. Its combination is drawn when the scene starts and written on the
// notepad; the close-up view (`cameraPadlock`: a camera that takes over the screen, and the padlock model)
// takes the typed entry and the four wheels. The right combination opens the lock once: the opening
// animation plays, the view closes, `unlock` runs and the touch controls come back.
class PadlockController : public engine::Component {
  SNEAK_COMPONENT(PadlockController)
 public:
  static constexpr float kOpenSeconds = 1.2f;
  static constexpr const char* kOpenState = "LockOpen";

  engine::Ref<NotepadHandler> notepad;
  std::string yourCombination = "1234";  // replaced when the scene starts
  std::string playerCombi;
  bool hasUnlocked = false;
  engine::Ref<engine::Camera> mainCamera;
  int combinationRow1 = 1;
  int combinationRow2 = 1;
  int combinationRow3 = 1;
  int combinationRow4 = 1;
  engine::Ref<engine::SceneObject> cameraPadlock;
  engine::Ref<engine::Animator> lockAnim;
  engine::Event unlock;

  void Awake() override;
  void Start() override;

  void ShowPadlock();
  void DisablePadlock();
  // Opens the lock when the typed entry or the four wheels read the combination; a wrong one does nothing.
  void CheckCombination();

  // Four digits from 1 to 9, the digits a wheel can show: drawn from 1000..9998 until no digit is 0.
  static std::string DrawCombination(engine::Random& random);
  // What the four wheels read now, row 1 first.
  std::string WheelCombination() const;

 private:
  void UnlockPadlock();
  engine::Routine OpenLockRoutine();
};

}  // namespace PadlockSystem
