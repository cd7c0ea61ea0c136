/*
 * Rings the bell, calls the Mother and completes the hint on each call, keeping no state;
 * reflection lets scene events call it by name.
 */
#include "game/ai/Doorbell.h"

#include "game/ai/MotherHandler.h"
#include "game/audio/SoundManager.h"
#include "game/puzzles/HintHandler.h"

void Doorbell::DoorbellSound() {
  SoundManager::Instance().PlaySound(SoundName::Doorbell, nullptr);
  MotherHandler::Instance().GoToCheckBell();
  HintHandler::Instance().CompleteHint(2);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(Doorbell, [](auto& r) { r.Method("DoorbellSound", &Doorbell::DoorbellSound); });
