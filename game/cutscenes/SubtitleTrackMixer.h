#pragma once

#include "engine/anim/Timeline.h"

// Writes the subtitle line of the moment into the track's rich-text label every frame the timeline plays:
// the last clip with any weight wins (during a cross-fade, the incoming line), shown white at that clip's
// weight; with no clip playing the label is empty and transparent. Other bound objects are left alone.
class SubtitleTrackMixer : public engine::TrackMixer {
 public:
  void ProcessFrame(const engine::MixerFrame& frame, engine::SceneObject* bound) override;
};
