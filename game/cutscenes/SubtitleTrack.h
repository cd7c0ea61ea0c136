#pragma once

#include <memory>

#include "engine/anim/Timeline.h"

// A timeline track of subtitle lines. Its clips are SubtitleClips; the object bound to it is the label the
// lines are written into (a rich-text label is written by the track's mixer, a plain one by each clip).
class SubtitleTrack : public engine::TrackAsset {
 public:
  std::unique_ptr<engine::TimelineClipAsset> CreateClipAsset() const override;
  // One SubtitleTrackMixer, whose inputs are the track's clips in order.
  std::unique_ptr<engine::TrackMixer> CreateTrackMixer(int inputCount) const override;
};
