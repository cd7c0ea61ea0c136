/*
 * Gives each playable its own copy of the clip's line, so a later edit to the asset does not reach
 * behaviours already created.
 */
#include "game/cutscenes/SubtitleClip.h"

#include "engine/content/Reflect.h"
#include "game/cutscenes/SubtitleBehaviour.h"

std::unique_ptr<engine::PlayableBehaviour> SubtitleClip::CreatePlayable() const {
  auto behaviour = std::make_unique<SubtitleBehaviour>();
  behaviour->subtitleText = subtitleText;
  return behaviour;
}

SNEAK_REFLECT(SubtitleClip, [](auto& r) { r.Field("subtitleText", &SubtitleClip::subtitleText); });
