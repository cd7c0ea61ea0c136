/*
 * Turns the component's lifecycle calls, trigger contacts and the end of an animation into events
 * that other objects can be wired to. Start also sets off a delayed event and, if DisableOrNot is
 * set, a timed switch-off of the object. Trigger contacts pass a tag filter first; the other
 * events fire unconditionally.
 */
#include "game/scripting/CustomEvents.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void CustomEvents::Awake() { AwakeStep(); }
void CustomEvents::AwakeStep() { AwakeEvent.Invoke(); }
void CustomEvents::OnEnable() { EnableStep(); }
void CustomEvents::EnableStep() { OnEnableEvent.Invoke(); }
void CustomEvents::OnDisable() { OnDisableEvent.Invoke(); }
void CustomEvents::OnDestroy() { OnDestroyEvent.Invoke(); }
void CustomEvents::AnimationEndEvent() { OnAnimationEndEvent.Invoke(); }

void CustomEvents::Start() {
  OnStartEvent.Invoke();
  // Both waits begin here and run side by side. With a DelayEventTime of 2 and a TimeToDisable of
  // 5, the event fires three seconds before the object is switched off.
  StartRoutine(FireAfter(DelayEventTime));
  if (DisableOrNot) StartRoutine(DisableAfter(TimeToDisable));
}

engine::Routine CustomEvents::FireAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  EventAfterTime.Invoke();
}

engine::Routine CustomEvents::DisableAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  gameObject().SetActive(false);
}

// The tag must match exactly and is read from the collider's own object; a tag on its parent does
// not count.
bool CustomEvents::Matches(engine::Collider& other) const { return other.gameObject().tag() == TriggerTagToDetect; }

void CustomEvents::OnTriggerEnter(engine::Collider& other) {
  if (Matches(other)) OnTriggerEnterEvent.Invoke();
}
void CustomEvents::OnTriggerStay(engine::Collider& other) {
  if (Matches(other)) OnTriggerStayEvent.Invoke();
}
void CustomEvents::OnTriggerExit(engine::Collider& other) {
  if (Matches(other)) OntriggerExitEvent.Invoke();
}

SNEAK_REFLECT(CustomEvents, [](auto& r) {
  r.Field("DisableOrNot", &CustomEvents::DisableOrNot);
  r.Field("TimeToDisable", &CustomEvents::TimeToDisable);
  r.Field("DelayEventTime", &CustomEvents::DelayEventTime);
  r.Field("TriggerTagToDetect", &CustomEvents::TriggerTagToDetect);
  r.Field("AwakeEvent", &CustomEvents::AwakeEvent);
  r.Field("OnStartEvent", &CustomEvents::OnStartEvent);
  r.Field("OnEnableEvent", &CustomEvents::OnEnableEvent);
  r.Field("OnDisableEvent", &CustomEvents::OnDisableEvent);
  r.Field("OnDestroyEvent", &CustomEvents::OnDestroyEvent);
  r.Field("OnTriggerEnterEvent", &CustomEvents::OnTriggerEnterEvent);
  r.Field("OnTriggerStayEvent", &CustomEvents::OnTriggerStayEvent);
  r.Field("EventAfterTime", &CustomEvents::EventAfterTime);
  // The lower-case t is part of the registered name, so anything that looks the event up by name
  // depends on this spelling.
  r.Field("OntriggerExitEvent", &CustomEvents::OntriggerExitEvent);
  r.Field("OnAnimationEndEvent", &CustomEvents::OnAnimationEndEvent);
  // The names Awake and OnEnable are bound to the step methods, not to the overrides. Both routes
  // invoke the same event, so calling either by name fires it once more.
  r.Method("Awake", &CustomEvents::AwakeStep);
  r.Method("OnEnable", &CustomEvents::EnableStep);
  r.Method("AnimationEndEvent", &CustomEvents::AnimationEndEvent);
});
