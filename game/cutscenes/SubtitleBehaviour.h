#pragma once

#include <string>

#include "engine/anim/Timeline.h"

// The line of one subtitle clip while it plays. On a plain label (a Text without rich text) the clip writes
// itself, white at the clip's weight; a rich-text label is the track mixer's to write.
class SubtitleBehaviour : public engine::PlayableBehaviour {
 public:
  std::string subtitleText;

  void ProcessFrame(const engine::TimelineFrame& frame, engine::SceneObject* bound) override;
};
