#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A door that swings open for whoever carries one of its two tags into its trigger, and shuts as soon as
// anything at all walks out of it.
class DoorOpener : public engine::Component {
  SNEAK_COMPONENT(DoorOpener)
 public:
  engine::Vec3 doorcloserot{0, 0, 0};
  engine::Vec3 dooropenrot{0, 0, 0};
  std::string tag;
  std::string tag2;
  float animspeed = 0.5f;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void opendoor();
  void closedoor();
};

// Marks a door leaf in the scene; it does nothing.
class OpenDoor : public engine::Component {
  SNEAK_COMPONENT(OpenDoor)
};
