// The small event components: their behaviour and their registrations.

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/scripting/DisableMe.h"
#include "game/scripting/EnableDisableEvents.h"
#include "game/scripting/MYSceneEvents.h"
#include "game/scripting/objSetActiveFalse.h"
#include "game/scripting/ontrigger.h"

// The tag must match exactly, so any other collider is ignored. The flag and the delay are read
// after the immediate event has been invoked, so they count as they stand at that point. With a
// `delaytime` of 3, entries at 0 s and 1 s raise `DelayedEvent` at 3 s and 4 s.
void ontrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  ontriggerenter.Invoke();
  if (!needtocallsomeeventafterdelay) return;
  Invoke("callafterdelay", delaytime, [this] { callafterdelay(); });  // each entry schedules one more
}

// The delayed call is scheduled before `OnEnableEvent` is raised, so it is already pending when
// the listeners run. Each activation adds its own call: with the default delay of 2, activations
// at 0 s and 1 s raise `EventAfterTime` at 2 s and 3 s.
void objSetActiveFalse::OnEnable() {
  Invoke("DelayEventFunc", delayTime, [this] { DelayEventFunc(); });
  OnEnableEvent.Invoke();
}

// Climbs from this object through its parents and stops at the first one that has an Image, its
// own object included. It switches the whole object that carries the image, and with it this
// component if that object is its own or an ancestor. Without an image up to the root, nothing
// happens.
void objSetActiveFalse::SetImageObjectActive(bool active) {
  for (engine::SceneObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* image = o->GetComponent<engine::ui::Image>()) {
      image->gameObject().SetActive(active);
      return;
    }
  }
}

// Hides before it shows, so an object named in both references ends up active. Either reference
// may be left empty.
void objSetActiveFalse::ThingToDoOnStart() {
  if (ObjToHideOnStart) ObjToHideOnStart->SetActive(false);
  if (ObjToShowOnStart) ObjToShowOnStart->SetActive(true);
}

// Shows before it hides, the reverse of the start step, so an object named in both references ends
// up inactive.
void objSetActiveFalse::ThingsToDoOnEnd() {
  if (objToShowOnEnd) objToShowOnEnd->SetActive(true);
  if (ObjtoHideOnEnd) ObjtoHideOnEnd->SetActive(false);
}

void DisableMe::OnEnable() { StartRoutine(RemoveLater()); }

engine::Routine DisableMe::RemoveLater() {
  // `time` is read once, when the wait begins; changing it later affects the next activation.
  co_await engine::WaitForSeconds{time};
  // `destroy` is read after the wait, so a change made meanwhile still decides how the object
  // goes.
  if (destroy) {
    world().Destroy(&gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

SNEAK_REFLECT(EnableDisableEvents, [](auto& r) {
  r.Field("Onenable", &EnableDisableEvents::Onenable);
  r.Field("Ondisable", &EnableDisableEvents::Ondisable);
  r.Method("ENABLE", &EnableDisableEvents::ENABLE);
  r.Method("DISABLE", &EnableDisableEvents::DISABLE);
});

SNEAK_REFLECT(MYSceneEvents, [](auto& r) {
  r.Field("onenablecall", &MYSceneEvents::onenablecall);
  r.Field("ondisablecall", &MYSceneEvents::ondisablecall);
});

// `callafterdelay` is registered too, so a scene event can raise `DelayedEvent` at once, without
// an entry or a wait.
SNEAK_REFLECT(ontrigger, [](auto& r) {
  r.Field("ontriggerenter", &ontrigger::ontriggerenter);
  r.Field("ontriggerexit", &ontrigger::ontriggerexit);
  r.Field("DelayedEvent", &ontrigger::DelayedEvent);
  r.Field("needtocallsomeeventafterdelay", &ontrigger::needtocallsomeeventafterdelay);
  r.Field("delaytime", &ontrigger::delaytime);
  r.Method("callafterdelay", &ontrigger::callafterdelay);
});

SNEAK_REFLECT(objSetActiveFalse, [](auto& r) {
  r.Field("EventAfterTime", &objSetActiveFalse::EventAfterTime);
  r.Field("OnDisableEvent", &objSetActiveFalse::OnDisableEvent);
  r.Field("OnEnableEvent", &objSetActiveFalse::OnEnableEvent);
  r.Field("delayTime", &objSetActiveFalse::delayTime);
  r.Field("eventOnAnim", &objSetActiveFalse::eventOnAnim);
  r.Field("evetOffAnim", &objSetActiveFalse::evetOffAnim);
  r.Field("extraAnimationEvent01", &objSetActiveFalse::extraAnimationEvent01);
  r.Field("ObjToShowOnStart", &objSetActiveFalse::ObjToShowOnStart);
  r.Field("objToShowOnEnd", &objSetActiveFalse::objToShowOnEnd);
  r.Field("ObjToHideOnStart", &objSetActiveFalse::ObjToHideOnStart);
  r.Field("ObjtoHideOnEnd", &objSetActiveFalse::ObjtoHideOnEnd);
  // The private image search is reached through the two `setActive...ThisObject` methods below.
  r.Method("DelayEventFunc", &objSetActiveFalse::DelayEventFunc);
  r.Method("setActiveFalseThisObject", &objSetActiveFalse::setActiveFalseThisObject);
  r.Method("setActiveTrueThisObject", &objSetActiveFalse::setActiveTrueThisObject);
  r.Method("eventOnAnimation", &objSetActiveFalse::eventOnAnimation);
  r.Method("eventOffAnimation", &objSetActiveFalse::eventOffAnimation);
  r.Method("extraAnimationEvent01Fun", &objSetActiveFalse::extraAnimationEvent01Fun);
  r.Method("ThingToDoOnStart", &objSetActiveFalse::ThingToDoOnStart);
  r.Method("ThingsToDoOnEnd", &objSetActiveFalse::ThingsToDoOnEnd);
});

SNEAK_REFLECT(DisableMe, [](auto& r) {
  r.Field("destroy", &DisableMe::destroy);
  r.Field("time", &DisableMe::time);
});
