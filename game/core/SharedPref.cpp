#include "game/core/SharedPref.h"

#include "engine/content/Reflect.h"

// It carries no state of its own: the persistent sound manager's object holds one, beside the component that
// reads the level keys it names.
SNEAK_REFLECT(SharedPref, [](auto&) {});
