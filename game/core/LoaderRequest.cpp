/*
 * Forwards the index to the loader, which Instance() creates when none is found.
 */
#include "game/core/LoaderRequest.h"

#include "engine/content/Reflect.h"
#include "game/core/LoadingScript.h"

void LoaderRequest::Load(int buildIndex) { LoadingScript::Instance().loadscene(buildIndex); }

SNEAK_REFLECT(LoaderRequest, [](auto& r) { r.Method("Load", &LoaderRequest::Load); });
