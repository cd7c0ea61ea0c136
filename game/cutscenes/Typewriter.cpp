/*
 * Captures the label's text on waking, blanks it on start, then rebuilds it character by character
 * in a routine. The order matters: blanking before the capture would leave nothing to type.
 */
#include "game/cutscenes/Typewriter.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"

void Typewriter::Awake() {
  typingText = GetComponent<engine::ui::Text>();
  // The label's own text replaces any sentence set by the scene, which survives only when there is
  // no label.
  if (typingText) sentence = typingText->text();
}

void Typewriter::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (typingText) typingText->SetText("");
  StartRoutine(Type());
}

engine::Routine Typewriter::Type() {
  for (const char c : sentence) {
    if (typingText) typingText->SetText(typingText->text() + c);
    // A clip number past the list hands over no clip instead of reading beyond it.
    if (audioSource && i >= 0 && i < static_cast<int>(audioClips.size())) {
      audioSource->clip = audioClips[static_cast<size_t>(i)];
    }
    co_await engine::WaitForSeconds{typingSpeed};
  }
  // The last character is followed by a wait too: three characters at 0.1 s fire the event after
  // about 0.3 s, and an empty sentence fires it at once.
  EndEvent.Invoke();
}

SNEAK_REFLECT(Typewriter, [](auto& r) {
  r.Field("sentence", &Typewriter::sentence);
  r.Field("index", &Typewriter::index);
  r.Field("typingSpeed", &Typewriter::typingSpeed);
  r.Field("audioClips", &Typewriter::audioClips);
  r.Field("i", &Typewriter::i);
  r.Field("EndEvent", &Typewriter::EndEvent);
});
