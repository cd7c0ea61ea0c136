#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

// On a UI area over a preview: dragging sideways turns the model about its own up axis (right turns it left).
class dragRotation : public engine::Component, public engine::ui::IDragHandler {
  SNEAK_COMPONENT(dragRotation)
 public:
  engine::Ref<engine::SceneObject> player;
  float speed = 10;
  engine::Ref<engine::SceneObject> playerTransform;

  void Start() override { ChangePlayer(); }
  void ChangePlayer() { playerTransform = player; }
  void OnDrag(const engine::ui::PointerEventData& data) override;
};
