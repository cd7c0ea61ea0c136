/*
 * Passes an effect name on to the shared sound manager, or does nothing without one.
 */
#include "game/menus/MenuSound.h"

#include "engine/content/Reflect.h"
#include "game/audio/soundManager.h"

void MenuSound::Play(std::string effect) {
  if (soundManager* sounds = soundManager::instance.Get()) sounds->playEffectSound(effect);
}

SNEAK_REFLECT(MenuSound, [](auto& r) { r.Method("Play", &MenuSound::Play); });
