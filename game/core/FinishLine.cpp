/*
 * Recognises the child by its PlayerController, shows a short message, then hands the completion
 * to the registered UIHandler, if there is one.
 */
#include "game/core/FinishLine.h"

#include "engine/physics/Collider.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponent<PlayerController>()) return;
  ShortTermInfo::Instance().ShowInformation("Finished");
  if (UIHandler::Instance) UIHandler::Instance->LevelComplete();
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(FinishLine, [](auto&) {});
