/*
 * Shows the notepad by activating its object, and exposes that call and the text field by name.
 */
#include "game/puzzles/NotepadHandler.h"

#include "engine/core/SceneObject.h"

void NotepadHandler::Enable() { gameObject().SetActive(true); }

#include "engine/content/Reflect.h"

SNEAK_REFLECT(NotepadHandler, [](auto& r) {
  r.Field("noteTxt", &NotepadHandler::noteTxt);
  r.Method("Enable", &NotepadHandler::Enable);
});
