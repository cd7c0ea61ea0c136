/*
 * Loads scenes through a world whose scenes are registered as builder functions, and checks what
 * becomes current and when. A plain load is only a request: the switch happens at the end of the
 * frame, so the tests step the world before looking at the result. An asynchronous load can be
 * held back after the new scene is staged. Objects marked as persistent move to a scene of their
 * own and outlive the change, and a load that fails leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

class Marker : public Component {
  SNEAK_COMPONENT(Marker)
 public:
  int starts = 0;
  void Start() override { ++starts; }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of these calls gives the build indices: First is 0 and Second is 1.
    w.AddScene("First", [](Scene& s) { s.CreateObject("InFirst").AddComponent<Marker>(); });
    w.AddScene("Second", [](Scene& s) { s.CreateObject("InSecond").AddComponent<Marker>(); });
    w.AddScene("Broken", [](Scene&) { throw std::runtime_error("bad file"); });
  }
  TestWorld w;
};

TEST_F(SceneManagerTest, LoadByIndexAndNameReplacesTheScene) {
  ASSERT_TRUE(w->scenes().LoadScene(0));
  EXPECT_EQ(w->scenes().activeScene().name(), "Untitled");  // loads happen at the end of the frame
  w.Step();
  EXPECT_EQ(w->scenes().activeScene().name(), "First");
  EXPECT_EQ(w->scenes().activeScene().buildIndex(), 0);
  ASSERT_NE(w->Find("InFirst"), nullptr);
  // This reference turns false when its object is destroyed, so the check after the second load
  // does not touch a dead object.
  Ref<SceneObject> first(w->Find("InFirst"));
  w.Step();
  EXPECT_EQ(first->GetComponent<Marker>()->starts, 1);

  w->scenes().LoadScene("Second");
  w.Step();
  EXPECT_FALSE(first);
  EXPECT_NE(w->Find("InSecond"), nullptr);
  EXPECT_EQ(w->scenes().activeScene().buildIndex(), 1);
}

TEST_F(SceneManagerTest, UnknownAndBrokenScenesKeepTheCurrentOne) {
  w.LoadNow("First");
  EXPECT_FALSE(w->scenes().LoadScene(7));
  EXPECT_FALSE(w->scenes().LoadScene("Nowhere"));
  // This name is registered, so the failure comes only when the builder runs at the end of the
  // frame. The exception is caught there and its text is logged.
  w->scenes().LoadScene("Broken");
  w.Step();
  EXPECT_EQ(w->scenes().activeScene().name(), "First");
  EXPECT_TRUE(w.log().Contains("bad file"));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  w.LoadNow("First");
  auto op = w->scenes().LoadSceneAsync("Second");
  // Has to be set before the first step, or the new scene could become active during the frames
  // below.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  w.StepFrames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(w->scenes().activeScene().name(), "First");
  // The staged scene sleeps: nothing in it can be found yet.
  EXPECT_EQ(w->Find("InSecond"), nullptr);
  op->allowSceneActivation = true;
  w.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(w->scenes().activeScene().name(), "Second");
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveSceneChanges) {
  w.LoadNow("First");
  SceneObject& keeper = w->CreateObject("Keeper");
  SceneObject& child = keeper.CreateChild("Child");
  w->DontDestroyOnLoad(child);  // keeps the whole hierarchy, from its root
  Ref<SceneObject> ref(&keeper);
  w.LoadNow("Second");
  ASSERT_TRUE(ref);
  // Marking the child moved its root as well, so the root's scene is the persistent one.
  EXPECT_EQ(&ref->scene(), &w->scenes().persistentScene());
  EXPECT_NE(w->Find("Child"), nullptr);
  EXPECT_EQ(w->Find("InFirst"), nullptr);
}

// Moves its whole object to the persistent scene when it wakes, as persistent managers do.
class Keeper : public Component {
  SNEAK_COMPONENT(Keeper)
 public:
  // This takes a root out of the scene while that scene is still waking its objects.
  void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};

TEST_F(SceneManagerTest, ARootLeavingTheSceneWhileItWakesDoesNotStopTheNextFromWaking) {
  w.AddScene("Boot", [](Scene& s) {
    // Manager has to come before Next: its departure then happens before Next's turn to wake,
    // which is the case under test.
    s.CreateObject("Manager").AddComponent<Keeper>();
    s.CreateObject("Next").AddComponent<Marker>();
  });
  w.LoadNow("Boot");
  ASSERT_NE(w->Find("Next"), nullptr);
  EXPECT_TRUE(w->Find("Next")->activeInHierarchy());
  w.Step();
  EXPECT_EQ(w->Find("Next")->GetComponent<Marker>()->starts, 1);
  EXPECT_EQ(&w->Find("Manager")->scene(), &w->scenes().persistentScene());
}

}  // namespace
