/*
 * Checks when component hooks run, how destruction is deferred, which lookups skip inactive
 * objects, and when a new world system joins in. Recorder appends "label.hook" to the vector
 * behind g_events, which LifecycleTest owns and connects for the length of a test. Some hooks run
 * at once, when a component is added or its object activated; the others run inside w.Step(),
 * which plays one frame. Tests clear the list between those moments to look at each alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// Null outside a LifecycleTest, in which case Note() records nothing.
std::vector<std::string>* g_events = nullptr;
// Read when a Recorder is constructed and kept until changed, so one added without Add() takes the
// label set last.
std::string g_nextLabel = "r";

// Records every hook it receives, prefixed with its name.
class Recorder : public Component {
  SNEAK_COMPONENT(Recorder)
 public:
  std::string label = g_nextLabel;
  void Note(const char* hook) {
    if (g_events) g_events->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events = &events;
    // The expected lists hold exactly one FixedUpdate per Step(), which depends on this step
    // length.
    w->time().SetFixedDeltaTime(1.0f / 60.0f);
  }
  // The world is destroyed after TearDown, so hooks that run during its destruction find a null
  // pointer and stay out of the list.
  void TearDown() override { g_events = nullptr; }
  // The label travels through a global because Awake and OnEnable can run inside AddComponent,
  // before the caller has a reference to set it on.
  Recorder& Add(SceneObject& o, std::string label) {
    g_nextLabel = std::move(label);
    return o.AddComponent<Recorder>();
  }
  std::vector<std::string> events;
  TestWorld w;
};

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
  SceneObject& o = w->CreateObject("A");
  Add(o, "a");
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  events.clear();
  w.Step();
  // Start waits for the first frame and comes ahead of that frame's FixedUpdate.
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  events.clear();
  w->Destroy(&o);
  w.Step();
  // Once destroyed, no further per-frame hooks; disable and destroy at the end of the frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivated) {
  SceneObject& parent = w->CreateObject("P");
  // Switched off before the child exists, so adding the recorder below runs no hook at all.
  parent.SetActive(false);
  SceneObject& child = parent.CreateChild("C");
  Add(child, "c");
  w.Step();
  EXPECT_TRUE(events.empty());
  parent.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(events.back(), "c.OnDisable");
  // Switching off the parent changes the child's state in the hierarchy but leaves the child's own
  // flag alone.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
  SceneObject& o = w->CreateObject("A");
  // The object is inactive while the recorder is added, which leaves time to disable it before it
  // wakes; on an active object OnEnable would already have run.
  o.SetActive(false);
  Recorder& r = Add(o, "a");
  r.SetEnabled(false);
  o.SetActive(true);
  w.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake"}));
  // Awake is not repeated: the list is not cleared here, and it goes on with OnEnable and then a
  // normal first frame.
  r.SetEnabled(true);
  w.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                              "a.LateUpdate"}));
}

// Creates another recorder from inside its Update.
class Spawner : public Component {
  SNEAK_COMPONENT(Spawner)
 public:
  bool spawned = false;
  void Update() override {
    // Without this guard every later frame would add another recorder and its events.
    if (spawned) return;
    spawned = true;
    g_nextLabel = "s";
    world().CreateObject("Spawned").AddComponent<Recorder>();
  }
};

TEST_F(LifecycleTest, ObjectCreatedMidFrameStartsNextFrame) {
  w->CreateObject("Spawner").AddComponent<Spawner>();
  w.Step();
  // Awake and OnEnable at once; no Update in the frame that made it.
  EXPECT_EQ(events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  events.clear();
  w.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsGoStale) {
  SceneObject& o = w->CreateObject("A");
  Recorder& r = Add(o, "a");
  SceneObject& child = o.CreateChild("Child");
  // Covers the object, its child and its component, since destroying the object takes the other
  // two with it.
  Ref<SceneObject> objRef(&o), childRef(&child);
  Ref<Recorder> compRef(&r);
  w->Destroy(&o);
  EXPECT_TRUE(objRef);  // still there until the end of the frame
  EXPECT_TRUE(o.IsDestroying());
  w.Step();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(w->Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyComponentAloneKeepsObject) {
  SceneObject& o = w->CreateObject("A");
  Recorder& r = Add(o, "a");
  Ref<Recorder> ref(&r);
  // Gets Start and the first frame's hooks out of the way, so that after the clear only the
  // destruction is recorded.
  w.Step();
  events.clear();
  w->Destroy(&r);
  w.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  SceneObject& o = w->CreateObject("A");
  Ref<SceneObject> ref(&o);
  w->Destroy(&o, 1.0f);
  // Runs to 0.9 seconds, short of the 1.0 delay, then to 1.1, past it; the margins keep frame
  // rounding from deciding the result.
  w.RunFor(0.9);
  EXPECT_TRUE(ref);
  w.RunFor(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindsActiveObjectsOnly) {
  SceneObject& a = w->CreateObject("Father");
  a.SetTag("Parent");
  a.AddComponent<Recorder>();
  SceneObject& b = w->CreateObject("Hidden");
  b.AddComponent<Recorder>();
  b.SetActive(false);
  EXPECT_EQ(w->Find("Father"), &a);
  EXPECT_EQ(w->Find("Hidden"), nullptr);
  EXPECT_EQ(w->FindWithTag("Parent"), &a);
  EXPECT_EQ(w->FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(w->FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, GetComponentInChildrenAndParent) {
  SceneObject& root = w->CreateObject("Root");
  SceneObject& mid = root.CreateChild("Mid");
  SceneObject& leaf = mid.CreateChild("Leaf");
  Recorder& r = Add(leaf, "leaf");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
  // An inactive object in between hides everything below it, although leaf's own flag is still on.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
  Recorder& top = Add(root, "root");
  // The upward search begins at the object itself: leaf finds its own recorder, while mid has none
  // and climbs to root's.
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &r);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &top);
  EXPECT_EQ(root.FindChild("Mid/Leaf"), &leaf);
  EXPECT_EQ(root.FindChild("Leaf"), nullptr);  // paths go one level at a time
}

// A component that deactivates its own object when it wakes.
class SelfHider : public Component {
  SNEAK_COMPONENT(SelfHider)
 public:
  void Awake() override { gameObject().SetActive(false); }
};

TEST_F(LifecycleTest, AwakeThatDeactivatesStopsTheRestWaking) {
  SceneObject& o = w->CreateObject("A");
  o.SetActive(false);
  // Added first so that it wakes first; its Awake turns the object off before the recorder's turn
  // comes.
  o.AddComponent<SelfHider>();
  Add(o, "later");
  o.SetActive(true);
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_TRUE(events.empty());
}

class Plain : public Component {
  SNEAK_COMPONENT(Plain)
};

TEST(Hooks, OnlyOverriddenPerFrameHooksAreListed) {
  // The result is a set of bits for the per-frame hooks. Recorder also overrides Awake, Start and
  // others, but those add no bit.
  EXPECT_EQ(Component::HooksOf<Plain>(), 0);
  EXPECT_EQ(Component::HooksOf<Recorder>(), Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate);
}

}  // namespace

namespace {
using namespace engine;

struct LateSystem : WorldSystem {
  explicit LateSystem(World&) {}
  int frames = 0;
  void BeginFrame() override { ++frames; }
};
struct EagerSystem : WorldSystem {
  explicit EagerSystem(World& w) : world(w) {}
  World& world;
  // The first call creates the system; later frames get the same one back, so its count carries
  // on.
  void BeginFrame() override { world.GetSystem<LateSystem>(); }  // makes another system mid-phase
};

TEST(Systems, ASystemMadeDuringAPhaseJoinsFromTheNextOne) {
  sneak::test::TestWorld w;
  w->GetSystem<EagerSystem>();
  w.Step();
  ASSERT_NE(w->FindSystem<LateSystem>(), nullptr);
  // Created during the first frame's BeginFrame phase, it is not called in that phase and still
  // counts 0; the second frame brings it to 1.
  EXPECT_EQ(w->FindSystem<LateSystem>()->frames, 0);
  w.Step();
  EXPECT_EQ(w->FindSystem<LateSystem>()->frames, 1);
}
}  // namespace
