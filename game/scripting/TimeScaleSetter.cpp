/*
 * Passes the scale on unchanged to the shared engine::Time, so it affects more than this object.
 */
#include "game/scripting/TimeScaleSetter.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"

void TimeScaleSetter::SetTimeScale(float scale) { engine::Time::Get().SetTimeScale(scale); }

SNEAK_REFLECT(TimeScaleSetter, [](auto& r) { r.Method("SetTimeScale", &TimeScaleSetter::SetTimeScale); });
