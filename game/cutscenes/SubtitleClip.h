#pragma once

#include <memory>
#include <string>

#include "engine/anim/Timeline.h"

// One subtitle line on a SubtitleTrack: timeline files give it as {"fields": {"subtitleText": "..."}}.
class SubtitleClip : public engine::TimelineClipAsset {
 public:
  std::string subtitleText;

  // A SubtitleBehaviour carrying this clip's line.
  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable() const override;
};
