#pragma once

#include "engine/core/Component.h"

// A character who falls 10 seconds into the scene: its clip player cross-fades to "falling".
class WomanFalling : public engine::Component {
  SNEAK_COMPONENT(WomanFalling)
 public:
  static constexpr float kFallAfter = 10.0f;

  void Start() override;

 private:
  engine::Routine FallLater();
};
