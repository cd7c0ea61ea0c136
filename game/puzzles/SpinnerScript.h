#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/puzzles/PadlockController.h"

namespace PadlockSystem {

// One number wheel of the padlock close-up. A tap on it turns it by one digit (40 degrees about its own Z
// axis, so nine taps make a full turn), and its digit runs 1, 2, ... 9 and back to 1.
class SpinnerScript : public engine::Component {
  SNEAK_COMPONENT(SpinnerScript)
 public:
  // Which of the controller's four rows this wheel writes.
  enum class PadlockRow : int32_t { row1 = 0, row2 = 1, row3 = 2, row4 = 3 };

  static constexpr float kStepDegrees = 40;

  engine::Ref<PadlockController> _padlockController;
  int spinnerNumber = 1;
  int spinnerLimit = 9;
  PadlockRow _row = PadlockRow::row1;

  void Awake() override;
  void Update() override;
  // One digit on: turns the wheel, writes its row and lets the controller check the combination.
  void Spin();

 private:
  // The screen point of a press that began this frame, if any.
  bool PressedThisFrame(engine::Vec2& point) const;
  bool TapHitsMe(engine::Vec2 point);
};

}  // namespace PadlockSystem
