#pragma once

#include "engine/core/Component.h"

// The trigger volume at the escape point: the child walking in completes the level (every time it does).
class FinishLine : public engine::Component {
  SNEAK_COMPONENT(FinishLine)
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
