#pragma once

#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Delivers a clip's event to the animated object: every component on it that registers an operation named
// like the event (for scene events) gets the call, with the event's int, float or string as the argument the
// operation takes. True when some component took it; when none did and no listener of the
// player heard it either (`alreadyHeard`), the game's log says so once per name, because
// an event nobody hears is a mistake in the content.
bool SendAnimationEvent(SceneObject& object, const AnimationEvent& event, bool alreadyHeard = false);

}  // namespace engine
