/*
 * Registers the marker with an empty description, since it has no fields.
 */
#include "game/scripting/Reference.h"

#include "engine/content/Reflect.h"

SNEAK_REFLECT(Reference, [](auto&) {});
