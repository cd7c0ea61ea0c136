#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

// A grab bag for animated UI and scene objects: an event `delayTime` seconds after each activation (a delayed
// call that keeps counting even if the object goes away again), events for activation and deactivation and
// for three animation moments, showing and hiding the nearest UI image, and showing and hiding objects at the
// start and the end of an animation.
class objSetActiveFalse : public engine::Component {
  SNEAK_COMPONENT(objSetActiveFalse)
 public:
  engine::Event EventAfterTime;
  engine::Event OnDisableEvent;
  engine::Event OnEnableEvent;
  float delayTime = 2;
  engine::Event eventOnAnim;
  engine::Event evetOffAnim;
  engine::Event extraAnimationEvent01;
  engine::Ref<engine::SceneObject> ObjToShowOnStart;
  engine::Ref<engine::SceneObject> objToShowOnEnd;
  engine::Ref<engine::SceneObject> ObjToHideOnStart;
  engine::Ref<engine::SceneObject> ObjtoHideOnEnd;

  void OnEnable() override;
  void OnDisable() override { OnDisableEvent.Invoke(); }

  void DelayEventFunc() { EventAfterTime.Invoke(); }
  void setActiveFalseThisObject() { SetImageObjectActive(false); }
  void setActiveTrueThisObject() { SetImageObjectActive(true); }
  void eventOnAnimation() { eventOnAnim.Invoke(); }
  void eventOffAnimation() { evetOffAnim.Invoke(); }
  void extraAnimationEvent01Fun() { extraAnimationEvent01.Invoke(); }
  void ThingToDoOnStart();
  void ThingsToDoOnEnd();

 private:
  void SetImageObjectActive(bool active);
};
