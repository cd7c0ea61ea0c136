#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A trigger on a cutscene's path: the lady who walks into it falls a second later. Anyone else passes.
class CutSceneCollision : public engine::Component {
  SNEAK_COMPONENT(CutSceneCollision)
 public:
  static constexpr float kFallDelay = 1.0f;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine FallAfterDelay(engine::Ref<engine::SceneObject> lady);
};
