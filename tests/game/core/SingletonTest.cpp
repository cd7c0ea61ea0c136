/*
 * Exercises two singleton bases through scenes loaded in a test world. The accessor of the
 * scene-bound kind finds the copy in the current scene or creates one, while the persistent kind
 * keeps its first copy across loads and removes each later copy with its whole object. The
 * instance records are static, so the fixture clears them before it registers the scenes that the
 * tests load by name.
 */
#include <gtest/gtest.h>

#include "game/core/Singleton.h"
#include "game/core/SingletonDoNotDestroy.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class SceneThing : public Singleton<SceneThing> {
  SNEAK_COMPONENT(SceneThing)
 public:
  Ref<SceneObject> target;  // what a scene would normally supply
};

class Manager : public SingletonDoNotDestroy<Manager> {
  SNEAK_COMPONENT(Manager)
 public:
  int starts = 0;
  void Start() override { ++starts; }
};

struct SingletonTest : ::testing::Test {
  void SetUp() override {
    SceneThing::instance.Reset();
    Manager::instance.Reset();
    w.AddScene("A", [](Scene& s) {
      s.CreateObject("ThingA").AddComponent<SceneThing>();
      s.CreateObject("ManagerA").AddComponent<Manager>();
    });
    w.AddScene("B", [](Scene& s) {
      s.CreateObject("ThingB").AddComponent<SceneThing>();
      SceneObject& m = s.CreateObject("ManagerB");
      m.AddComponent<Manager>();
      m.CreateChild("ManagerBChild");
    });
    w.AddScene("Empty", [](Scene&) {});
  }
  TestWorld w;
};

TEST_F(SingletonTest, AbsentComponentIsCreatedOnANewObjectNamedAfterTheClass) {
  w.LoadNow("Empty");
  SceneThing& t = SceneThing::Instance();
  EXPECT_EQ(t.gameObject().name(), "SceneThing");
  // A created component has no scene wiring, so references a scene would fill in stay empty.
  EXPECT_FALSE(t.target);
  EXPECT_EQ(&SceneThing::Instance(), &t);
  EXPECT_EQ(w->FindObjectsOfType<SceneThing>().size(), 1u);
}

TEST_F(SingletonTest, StaleSceneRecordResolvesToTheNewScene) {
  w.LoadNow("A");
  SceneThing& a = SceneThing::Instance();
  EXPECT_EQ(a.gameObject().name(), "ThingA");
  w.LoadNow("B");
  EXPECT_EQ(SceneThing::Instance().gameObject().name(), "ThingB");
}

TEST_F(SingletonTest, FirstPersistentCopyStaysAndLaterCopiesRemoveTheirWholeObject) {
  w.LoadNow("A");
  Manager& first = Manager::Instance();
  EXPECT_EQ(first.gameObject().name(), "ManagerA");
  w.LoadNow("B");
  // Compares addresses, not names, so a replacement manager could not pass for the first one.
  EXPECT_EQ(&Manager::Instance(), &first);
  EXPECT_EQ(w->FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_EQ(w->Find("ManagerB"), nullptr);
  EXPECT_EQ(w->Find("ManagerBChild"), nullptr);
  w.Step();
  // Start has run once on the survivor, even though two scenes containing a manager have been
  // loaded.
  EXPECT_EQ(first.starts, 1);
  w.LoadNow("A");  // loading the first scene again brings a copy that also removes itself
  EXPECT_EQ(&Manager::Instance(), &first);
  EXPECT_EQ(w->FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, AccessorBeforeWakeDoesNotMakeTheManagerRemoveItself) {
  // A manager placed in a scene that is still asleep, found by the accessor before it wakes.
  SceneObject& holder = w->CreateObject("Holder");
  holder.SetActive(false);
  Manager& m = holder.CreateChild("Early").AddComponent<Manager>();
  // Fills the record by hand, as the accessor would, so the manager wakes to a record that already
  // points at itself. Only a record pointing at a different copy may lead to removal.
  Manager::instance = &m;
  holder.SetActive(true);
  w.Step();
  EXPECT_TRUE(Manager::instance);
  EXPECT_EQ(&Manager::Instance(), &m);
  // The manager sits on a child, so its root, Holder, is what has to be in the persistent scene.
  EXPECT_EQ(&m.gameObject().root().scene(), &w->scenes().persistentScene());
}

TEST_F(SingletonTest, PersistentAccessorCreatesOneThatSurvives) {
  w.LoadNow("Empty");
  Manager& m = Manager::Instance();
  EXPECT_EQ(m.gameObject().name(), "Manager");
  w.LoadNow("Empty");
  EXPECT_EQ(&Manager::Instance(), &m);
}

}  // namespace
