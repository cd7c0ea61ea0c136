/*
 * Shows a randomly picked text on enabling; without a text box or any texts, nothing changes.
 */
#include "game/puzzles/RandomTextSetter.h"

#include "engine/core/Random.h"

void RandomTextSetter::OnEnable() {
  if (!TextBox || Texts.empty()) return;
  // Range leaves out its upper bound, so three texts give 0, 1 or 2.
  const int pick = engine::Random::Get().Range(0, static_cast<int>(Texts.size()));
  TextBox->SetText(Texts[static_cast<size_t>(pick)]);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(RandomTextSetter, [](auto& r) {
  r.Field("TextBox", &RandomTextSetter::TextBox);
  r.Field("Texts", &RandomTextSetter::Texts);
});
