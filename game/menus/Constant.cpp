#include "game/menus/Constant.h"

#include "engine/content/Prefs.h"

void Constant::SetMusicStatus(bool state) { engine::Prefs::SetInt(MenuMusic, state ? 1 : 0); }
bool Constant::GetMusicStatus() { return engine::Prefs::GetInt(MenuMusic, 0) == 1; }
void Constant::SetSoundStatus(bool state) { engine::Prefs::SetInt(Sound, state ? 1 : 0); }
// "Sound" is also the mixer's float level; a float 1.0 there reads as 1 and so as on.
bool Constant::GetSoundStatus() { return engine::Prefs::GetInt(Sound, 0) == 1; }
