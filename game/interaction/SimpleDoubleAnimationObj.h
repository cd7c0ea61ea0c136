#pragma once

#include "engine/core/Math.h"
#include "game/interaction/SimpleInteractableObj.h"

// A door, lid or flap that moves between a start pose and an end pose in 0.5 s. The player toggles it with
// AnimateObj() (blocked while locked); the parents with Open() (blocked while canParentOpen is set).
class SimpleDoubleAnimationObj : public SimpleInteractableObj {
  SNEAK_COMPONENT(SimpleDoubleAnimationObj)
 public:
  static constexpr float kMoveSeconds = 0.5f;

  bool isSimpleDoor = false;
  bool canParentOpen = false;
  bool getStartVariables = false;
  bool setStartVariable = false;
  engine::Vec3 startPosition{0, 0, 0};
  engine::Quat startRotation{1, 0, 0, 0};
  engine::Vec3 startScale{1, 1, 1};
  bool getEndVariables = false;
  bool setEndVariable = false;
  engine::Vec3 endPosition{0, 0, 0};
  engine::Quat endRotation{1, 0, 0, 0};
  engine::Vec3 endScale{1, 1, 1};
  bool disableCollider = false;
  bool isAtEnd = false;
  bool isLocked = false;

  void Interact() override;
  void AnimateObj();
  void Open();
  void Lock(bool locked);
  // The editor's commands: copy the current pose into start or end, or jump to one of them.
  void ApplyEditorCommands();

 private:
  void Toggle();
};
