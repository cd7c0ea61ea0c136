/*
 * Ties subtitle clips and their mixer to the timeline; the input count is ignored because the
 * mixer reads it from each frame.
 */
#include "game/cutscenes/SubtitleTrack.h"

#include "game/cutscenes/SubtitleClip.h"
#include "game/cutscenes/SubtitleTrackMixer.h"

std::unique_ptr<engine::TimelineClipAsset> SubtitleTrack::CreateClipAsset() const {
  return std::make_unique<SubtitleClip>();
}

std::unique_ptr<engine::TrackMixer> SubtitleTrack::CreateTrackMixer(int) const {
  return std::make_unique<SubtitleTrackMixer>();
}

SNEAK_TIMELINE_TRACK(SubtitleTrack);
