#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The kids' room notepad: a panel that shows what is written on it. The padlock writes its combination
// into `noteTxt` when the scene starts; picking the notepad up shows the panel.
class NotepadHandler : public engine::Component {
  SNEAK_COMPONENT(NotepadHandler)
 public:
  engine::Ref<engine::ui::Text> noteTxt;

  void Enable();
};
