#pragma once

// Put it on an interactable the look ray rests on (a door, a note, an item), and wire the interactable's tap
// event (`touchOrMouseClickInteract`) to `Use`.

#include "engine/core/Component.h"

// A tap on the object the centre dot is on uses it, as the hand button would: where a player sees the dot turn
// green over the notepad, tapping the notepad picks it up. A tap on an object the dot is not on does nothing of
// the kind (the look comes first, so a tap beside the dot never opens the wrong door), and neither does a tap on
// an object that offers no hand button (a locked door).
class TapToUse : public engine::Component {
  SNEAK_COMPONENT(TapToUse)
 public:
  void Use();
};
