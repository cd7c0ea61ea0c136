/*
 * Links markers into a trail: Start hides the next one, and an object tagged Player entering this
 * trigger swaps the two.
 */
#include "game/core/FinalDestination.h"

#include "engine/physics/Collider.h"

void FinalDestination::Start() {
  if (NextPath) NextPath->SetActive(false);
}

void FinalDestination::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (NextPath) NextPath->SetActive(true);
  gameObject().SetActive(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(FinalDestination, [](auto& r) { r.Field("NextPath", &FinalDestination::NextPath); });
