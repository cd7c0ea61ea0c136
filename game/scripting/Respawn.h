#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A 2D trigger that puts whatever falls into it back at `RespawnNode`.
class Respawn : public engine::Component {
  SNEAK_COMPONENT(Respawn)
 public:
  engine::Ref<engine::SceneObject> RespawnNode;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
