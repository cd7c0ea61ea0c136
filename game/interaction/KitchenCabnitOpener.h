#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/Highlight.h"
#include "game/interaction/IInteractable.h"

// A cabinet door that swings between its closed and open world angles (degrees).
class KitchenCabnitOpener : public engine::Component, public IInteractable {
  SNEAK_COMPONENT(KitchenCabnitOpener)
 public:
  bool isCabnitOpen = false;
  engine::Vec3 OpenCabnitrot{0, 0, 0};
  engine::Vec3 CloseCabnitrot{0, 0, 0};
  float animspeed = 0.2f;
  engine::Ref<engine::Highlight> myhghlighter;

  void Start() override;
  void Interact() override;
  void TouchOrMouseClickInteract() override {}
  void NonInteract() override;
  void toggleCabnitstate();
};

// A fridge door: the same swing as a cabinet; no level rule looks at it.
class FridgeDoorOpener : public engine::Component, public IInteractable {
  SNEAK_COMPONENT(FridgeDoorOpener)
 public:
  bool isFridgeDoorOpen = false;
  engine::Vec3 OpenDoorRot{0, 0, 0};
  engine::Vec3 CloseDoorRot{0, 0, 0};
  float animspeed = 0.2f;
  engine::Ref<engine::Highlight> myhghlighter;

  void Start() override;
  void Interact() override;
  void TouchOrMouseClickInteract() override {}
  void NonInteract() override;
  void toggleCabnitstate();
};
