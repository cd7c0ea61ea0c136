/*
 * Releases a chain link by making its rigidbody non-kinematic; without a rigidbody the call does
 * nothing.
 */
#include "game/puzzles/SimpleChain.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

void SimpleChain::DropMe() {
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(SimpleChain, [](auto& r) { r.Method("DropMe", &SimpleChain::DropMe); });
