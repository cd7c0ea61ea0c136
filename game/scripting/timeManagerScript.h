#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

// The level mode's countdown: each level has its seconds; under 15 the clock pulses, under 10 it turns red
// and the warning comes up, and at 0 the level is lost (the fail event is raised every frame from then on;
// the fail panel shows once).
class timeManagerScript : public engine::Component {
  SNEAK_COMPONENT(timeManagerScript)
 public:
  std::vector<int32_t> levelsTimer;
  engine::Ref<engine::ui::Text> timetext;
  engine::Event showLevelFailedevent;
  engine::Ref<engine::tween::TweenAnimation> TimerAnimation;
  engine::Color Redcolor{1, 0, 0, 1};
  engine::Ref<engine::SceneObject> TimeisLOw;
  static inline float timeValue = 0;

  void Awake() override;
  void Update() override;
  void DisplayTime(float timetodisplay);
  // "mm:ss:f", f the thousandths of the second with no leading zeros (75.25 gives "01:15:250").
  static std::string FormatTime(float timetodisplay);
};
