/*
 * Checks the components that turn activation, trigger contacts and timers into events or into
 * hiding and destroying objects. The tests attach a Counter to an event, then switch objects on
 * and off, run the world's clock or call the component's public methods directly, and compare the
 * counts. Order matters: some objects are made inactive first so that the listeners are in place
 * before the first activation, and clock times add up from one RunFor to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/scripting/CustomEvents.h"
#include "game/scripting/DisableMe.h"
#include "game/scripting/EnableDisableEvents.h"
#include "game/scripting/MYSceneEvents.h"
#include "game/scripting/objSetActiveFalse.h"
#include "game/scripting/ontrigger.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// Counts the firings of an event.
struct Counter {
  int count = 0;
  // The listener keeps this Counter's address, so firings go to the object Watch was called on and
  // a copy would not count them.
  void Watch(Event& e) {
    e.AddListener([this] { ++count; });
  }
};

// The tests call the trigger handlers by hand with the returned collider, so where the visitor
// stands does not matter. Each call creates another object in the world.
Collider& Visitor(TestWorld& w, const std::string& tag) {
  SceneObject& o = w->CreateObject("Visitor");
  o.SetTag(tag);
  return o.AddComponent<BoxCollider>();
}

TEST(CustomEventsTest, LifeCycleMomentsFireTheirEvents) {
  TestWorld w;
  SceneObject& o = w->CreateObject("Props");
  o.SetActive(false);
  auto& ce = o.AddComponent<CustomEvents>();
  Counter awake, start, enable, disable, destroyed;
  awake.Watch(ce.AwakeEvent);
  start.Watch(ce.OnStartEvent);
  enable.Watch(ce.OnEnableEvent);
  disable.Watch(ce.OnDisableEvent);
  destroyed.Watch(ce.OnDestroyEvent);
  o.SetActive(true);
  w.Step();
  EXPECT_EQ(awake.count, 1);
  EXPECT_EQ(enable.count, 1);
  EXPECT_EQ(start.count, 1);
  o.SetActive(false);
  o.SetActive(true);
  w.Step();
  EXPECT_EQ(disable.count, 1);
  EXPECT_EQ(enable.count, 2);
  EXPECT_EQ(start.count, 1);  // once per lifetime
  ce.AwakeStep();             // the public steps fire again
  ce.EnableStep();
  EXPECT_EQ(awake.count, 2);
  EXPECT_EQ(enable.count, 3);
  // The object is active when destroyed, so the disable event fires once more, 1 + 1 = 2, along
  // with the destroy event.
  w->Destroy(&o);
  w.Step();
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(disable.count, 2);
}

// Kept counts from the first step: active at 1 + 1.9 = 2.9 s, off at 3.1 s. Cut is switched off at
// 1 s, before its event is due. The last 10 s outlast the default 5 s wait, so a surviving or
// restarted timer would show in the counts.
TEST(CustomEventsTest, TimersFireAfterTheStartAndDieWithDeactivation) {
  TestWorld w;
  SceneObject& kept = w->CreateObject("Kept");
  auto& keptEvents = kept.AddComponent<CustomEvents>();
  keptEvents.DisableOrNot = true;
  keptEvents.TimeToDisable = 3;
  SceneObject& cut = w->CreateObject("Cut");
  auto& cutEvents = cut.AddComponent<CustomEvents>();
  Counter keptLater, cutLater;
  keptLater.Watch(keptEvents.EventAfterTime);
  cutLater.Watch(cutEvents.EventAfterTime);
  w.Step();
  w.RunFor(1);
  cut.SetActive(false);  // 1 s after its start, default delays: its timer is cancelled
  w.RunFor(1.9);
  EXPECT_TRUE(kept.activeSelf());
  w.RunFor(0.2);
  EXPECT_FALSE(kept.activeSelf());  // deactivated itself at 3 s, which also cancels its 5 s event
  cut.SetActive(true);              // activated again: the start does not run again
  w.RunFor(10);
  EXPECT_EQ(cutLater.count, 0);
  EXPECT_EQ(keptLater.count, 0);

  // An undisturbed object for comparison: with the default 5 s delay nothing has fired at 4.9 s
  // and one event has at 5.1 s.
  SceneObject& plain = w->CreateObject("Plain");
  auto& plainEvents = plain.AddComponent<CustomEvents>();
  Counter plainLater;
  plainLater.Watch(plainEvents.EventAfterTime);
  w.Step();
  w.RunFor(4.9);
  EXPECT_EQ(plainLater.count, 0);
  w.RunFor(0.2);
  EXPECT_EQ(plainLater.count, 1);
}

TEST(CustomEventsTest, TriggerContactsNeedTheExactTag) {
  struct Case {
    const char* tag;
    int fired;
  };
  // PlayerC starts with the wanted tag and player differs only in case, so a prefix or case-blind
  // comparison would fail here.
  for (const Case c : {Case{"Player", 1}, Case{"PlayerC", 0}, Case{"player", 0}, Case{"Enemy", 0}, Case{"", 0}}) {
    TestWorld w;
    auto& ce = w->CreateObject("Volume").AddComponent<CustomEvents>();
    Counter enter, stay, exit;
    enter.Watch(ce.OnTriggerEnterEvent);
    stay.Watch(ce.OnTriggerStayEvent);
    exit.Watch(ce.OntriggerExitEvent);
    Collider& other = Visitor(w, c.tag);
    ce.OnTriggerEnter(other);
    ce.OnTriggerStay(other);
    ce.OnTriggerExit(other);
    EXPECT_EQ(enter.count, c.fired) << c.tag;
    EXPECT_EQ(stay.count, c.fired) << c.tag;
    EXPECT_EQ(exit.count, c.fired) << c.tag;
  }
  TestWorld w;
  auto& ce = w->CreateObject("Volume").AddComponent<CustomEvents>();
  // Setting the tag replaces Player rather than adding to it, so only the first of the two
  // visitors counts.
  ce.TriggerTagToDetect = "PlayerC";
  Counter enter;
  enter.Watch(ce.OnTriggerEnterEvent);
  ce.OnTriggerEnter(Visitor(w, "PlayerC"));
  ce.OnTriggerEnter(Visitor(w, "Player"));
  EXPECT_EQ(enter.count, 1);
}

// The player's entries at 0, 0.5 and 1.0 s are each due 1.5 s later, at 1.5, 2.0 and 2.5 s. The
// checks at 1.6 s and 2.6 s therefore see one and three delayed events; a single shared timer
// could not give three.
TEST(OnTriggerTest, EachEntrySchedulesItsOwnDelayedEventAndLeavingDoesNothing) {
  TestWorld w;
  SceneObject& o = w->CreateObject("Volume");
  auto& t = o.AddComponent<ontrigger>();
  t.needtocallsomeeventafterdelay = true;
  t.delaytime = 1.5f;
  Counter enter, delayed, exit;
  enter.Watch(t.ontriggerenter);
  delayed.Watch(t.DelayedEvent);
  exit.Watch(t.ontriggerexit);
  w.Step();
  Collider& player = Visitor(w, "Player");
  t.OnTriggerEnter(player);
  w.RunFor(0.5);
  t.OnTriggerEnter(player);
  t.OnTriggerEnter(Visitor(w, "PlayerCar"));  // not exactly "Player"
  t.OnTriggerExit(player);
  w.RunFor(0.5);
  t.OnTriggerEnter(player);
  EXPECT_EQ(enter.count, 3);
  EXPECT_EQ(delayed.count, 0);
  o.SetActive(false);  // delayed calls keep counting while the object is away
  w.RunFor(0.6);
  EXPECT_EQ(delayed.count, 1);
  w.RunFor(1.0);
  EXPECT_EQ(delayed.count, 3);
  EXPECT_EQ(exit.count, 0);

  t.needtocallsomeeventafterdelay = false;
  o.SetActive(true);
  t.OnTriggerEnter(player);
  w.RunFor(3);
  EXPECT_EQ(delayed.count, 3);
}

TEST(DisableMeTest, RemovesItsObjectAfterEachActivation) {
  TestWorld w;
  SceneObject& spark = w->CreateObject("Spark");
  spark.AddComponent<DisableMe>();  // defaults: destroy after 2 s
  Ref<SceneObject> sparkRef(&spark);
  SceneObject& banner = w->CreateObject("Banner");
  auto& hide = banner.AddComponent<DisableMe>();
  hide.destroy = false;
  hide.time = 1;
  w.Step();
  w.RunFor(0.5);
  banner.SetActive(false);  // cancels its wait
  banner.SetActive(true);   // a fresh second
  w.RunFor(0.8);
  EXPECT_TRUE(banner.activeSelf());
  w.RunFor(0.3);
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_TRUE(sparkRef);
  w.RunFor(0.5);
  EXPECT_FALSE(sparkRef);  // destroyed 2 s after its activation
  banner.SetActive(true);
  w.RunFor(1.1);
  EXPECT_FALSE(banner.activeSelf());
}

TEST(ObjSetActiveFalseTest, DelayedEventImagesAndStartEndObjects) {
  TestWorld w;
  SceneObject& panel = w->CreateObject("Panel");
  panel.AddComponent<ui::Image>();
  SceneObject& holder = panel.CreateChild("Holder");
  holder.SetActive(false);
  auto& o = holder.AddComponent<objSetActiveFalse>();
  Counter later, enabled, disabled, on, off, extra;
  later.Watch(o.EventAfterTime);
  enabled.Watch(o.OnEnableEvent);
  disabled.Watch(o.OnDisableEvent);
  on.Watch(o.eventOnAnim);
  off.Watch(o.evetOffAnim);
  extra.Watch(o.extraAnimationEvent01);
  holder.SetActive(true);
  EXPECT_EQ(enabled.count, 1);
  holder.SetActive(false);  // the delayed call is not cancelled
  EXPECT_EQ(disabled.count, 1);
  w.RunFor(2.1);
  EXPECT_EQ(later.count, 1);
  holder.SetActive(true);
  o.eventOnAnimation();
  o.eventOffAnimation();
  o.extraAnimationEvent01Fun();
  EXPECT_EQ(on.count + off.count + extra.count, 3);

  // The nearest image is on the parent: that is what goes.
  o.setActiveFalseThisObject();
  EXPECT_FALSE(panel.activeSelf());
  // The holder is inactive through its parent here, yet the call still finds the panel and brings
  // it back.
  o.setActiveTrueThisObject();
  EXPECT_TRUE(panel.activeSelf());

  SceneObject& a = w->CreateObject("A");
  SceneObject& b = w->CreateObject("B");
  b.SetActive(false);
  o.ObjToHideOnStart = &a;
  o.ObjToShowOnStart = &b;
  o.ThingToDoOnStart();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  // One object in both slots makes the order visible: it is hidden beforehand, and hiding before
  // showing would leave it active.
  o.objToShowOnEnd = &a;
  o.ObjtoHideOnEnd = &a;  // shown, then hidden
  o.ThingsToDoOnEnd();
  EXPECT_FALSE(a.activeSelf());
  o.ObjToHideOnStart = {};
  o.ObjToShowOnStart = {};
  o.ThingToDoOnStart();  // nothing set: nothing happens
}

// Both components are added to an active object, so the counters attach after the first enable and
// miss it. One off-and-on gives 1 each; ENABLE and DISABLE add one to their own component only,
// hence 2 against 1.
TEST(EnableDisableEventsTest, ActivationAndTheCallsFireTheEvents) {
  TestWorld w;
  SceneObject& o = w->CreateObject("Door");
  auto& ed = o.AddComponent<EnableDisableEvents>();
  auto& scene = o.AddComponent<MYSceneEvents>();
  Counter on, off, sceneOn, sceneOff;
  on.Watch(ed.Onenable);
  off.Watch(ed.Ondisable);
  sceneOn.Watch(scene.onenablecall);
  sceneOff.Watch(scene.ondisablecall);
  o.SetActive(false);
  o.SetActive(true);
  ed.ENABLE();
  ed.DISABLE();
  EXPECT_EQ(on.count, 2);
  EXPECT_EQ(off.count, 2);
  EXPECT_EQ(sceneOn.count, 1);
  EXPECT_EQ(sceneOff.count, 1);
}

}  // namespace
