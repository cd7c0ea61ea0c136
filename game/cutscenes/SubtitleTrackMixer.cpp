/*
 * Picks one line per frame from the weighted inputs and writes it to a rich-text label, leaving
 * plain labels to the clips themselves.
 */
#include "game/cutscenes/SubtitleTrackMixer.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/cutscenes/SubtitleBehaviour.h"

void SubtitleTrackMixer::ProcessFrame(const engine::MixerFrame& frame, engine::SceneObject* bound) {
  engine::ui::Text* label = bound ? bound->GetComponent<engine::ui::Text>() : nullptr;
  if (!label || !label->richText) return;
  std::string text;
  float alpha = 0;
  // Later inputs overwrite earlier ones whatever their weights: with 0.7 then 0.3, the second line
  // shows at alpha 0.3.
  for (int i = 0; i < frame.inputCount(); ++i) {
    const float weight = frame.GetInputWeight(i);
    if (!(weight > 0)) continue;
    if (auto* line = frame.GetInputBehaviour<SubtitleBehaviour>(i)) {
      text = line->subtitleText;
      alpha = weight;
    }
  }
  label->SetText(text);
  label->color = engine::Color{1, 1, 1, alpha};
}
