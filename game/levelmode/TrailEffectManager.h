#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Trail.h"

// Makes a trail's length pulse around 0.1 s: every 0.1 s of game time it grows or shrinks by 0.05, turning
// once it passes 0.1, for as long as the object lives.
class TrailEffectManager : public engine::Component {
  SNEAK_COMPONENT(TrailEffectManager)
 public:
  engine::Ref<engine::Trail> trailRender;
  bool isMoveUp = false;  // true: lengthen first

  void Start() override;
  void showTrailEffect();

 private:
  engine::Routine Lengthen();
  engine::Routine Shorten();
};
