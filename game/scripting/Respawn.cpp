/*
 * Moves an object that enters the 2D trigger to the node's world position, leaving its rotation
 * and velocity untouched here.
 */
#include "game/scripting/Respawn.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

void Respawn::OnTriggerEnter2D(engine::Collider2D& other) {
  // Without a node there is nowhere to send the object, so it stays where it is.
  if (!RespawnNode) return;
  other.gameObject().transform().SetPosition(RespawnNode->transform().position());
}

SNEAK_REFLECT(Respawn, [](auto& r) { r.Field("RespawnNode", &Respawn::RespawnNode); });
