#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Types its label's text out one character every `typingSpeed` seconds when the scene starts (or when its
// object first shows), then fires EndEvent. Each character hands `audioClips[i]` to the sound source on the
// object; whether that sounds is the source's business (a source that plays on its own gives the clicks).
class Typewriter : public engine::Component {
  SNEAK_COMPONENT(Typewriter)
 public:
  engine::Ref<engine::ui::Text> typingText;
  std::string sentence;
  int index = 0;
  float typingSpeed = 0;  // seconds per character, set by the scene
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
  int i = 0;
  engine::Event EndEvent;

  void Awake() override;
  void Start() override;

 private:
  engine::Routine Type();
};
