#pragma once

#include <vector>

#include "engine/core/Component.h"

// Which classic course an episode of the episode menu drives: the first object of the episode family's
// classic scene, so that it has chosen before the HUD and the level loader wake. Episode n (the stored
// "Selected_level") is course `levels[n - 1]` of mode `modes[n - 1]`, stored as the classic mode's "Mode" and
// "selectedLevel"; a number outside the lists leaves the stored course as it is.
class EpisodeCourse final : public engine::Component {
  SNEAK_COMPONENT(EpisodeCourse)
 public:
  std::vector<int> modes;
  std::vector<int> levels;

  void Awake() override;
};
