/*
 * Starts a separate delayed fall routine each time an object tagged "lady" enters the trigger.
 */
#include "game/cutscenes/CutSceneCollision.h"

#include "engine/anim/Animation.h"
#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"

void CutSceneCollision::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& who = other.gameObject();
  if (!who.CompareTag("lady")) return;
  StartRoutine(FallAfterDelay(&who));
}

engine::Routine CutSceneCollision::FallAfterDelay(engine::Ref<engine::SceneObject> lady) {
  co_await engine::WaitForSeconds{kFallDelay};
  // The lady can be destroyed during the wait, so the reference is tested again before its clip
  // player is looked up.
  if (!lady) co_return;
  if (auto* player = lady->GetComponent<engine::Animation>()) player->CrossFade("falling");
}

SNEAK_REFLECT(CutSceneCollision, [](auto&) {});
