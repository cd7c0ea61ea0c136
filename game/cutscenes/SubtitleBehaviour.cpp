/*
 * Rewrites a plain label on each processed frame, so a weight of 0.5 gives half-transparent white;
 * rich-text labels are skipped to leave the mixer their only writer.
 */
#include "game/cutscenes/SubtitleBehaviour.h"

#include "engine/ui/Text.h"

void SubtitleBehaviour::ProcessFrame(const engine::TimelineFrame& frame, engine::SceneObject* bound) {
  engine::ui::Text* label = bound ? bound->GetComponent<engine::ui::Text>() : nullptr;
  if (!label || label->richText) return;
  label->SetText(subtitleText);
  label->color = engine::Color{1, 1, 1, frame.weight};
}
