#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Turns its object's moments into scene events: loading, starting, each activation and deactivation,
// destruction, trigger contacts of one tag, an animation's end, and a timer after the start. A level designer
// wires the listeners (a finish line that completes the level, a volume that opens a door).
//
// The two timers of the start are routines of the object: deactivating it cancels any still waiting, and a
// later activation does not start them again (the start runs once per lifetime).
class CustomEvents : public engine::Component {
  SNEAK_COMPONENT(CustomEvents)
 public:
  bool DisableOrNot = false;
  float TimeToDisable = 5;
  float DelayEventTime = 5;
  std::string TriggerTagToDetect = "Player";
  engine::Event AwakeEvent;
  engine::Event OnStartEvent;
  engine::Event OnEnableEvent;
  engine::Event OnDisableEvent;
  engine::Event OnDestroyEvent;
  engine::Event OnTriggerEnterEvent;
  engine::Event OnTriggerStayEvent;
  engine::Event EventAfterTime;
  engine::Event OntriggerExitEvent;
  engine::Event OnAnimationEndEvent;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Public so that a scene event can fire the load and activation events again.
  void AwakeStep();
  void EnableStep();
  void AnimationEndEvent();

 private:
  bool Matches(engine::Collider& other) const;
  engine::Routine FireAfter(float seconds);
  engine::Routine DisableAfter(float seconds);
};
