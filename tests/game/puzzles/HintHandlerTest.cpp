#include <gtest/gtest.h>

#include "game/puzzles/HintHandler.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// A hint panel with `n` hints, each with one marker object.
struct HintFixture : ::testing::Test {
  void Build(int n) {
    SceneObject& panel = w->CreateObject("HintPanel");
    hints = &panel.AddComponent<HintHandler>();
    hints->hintObj = &panel;
    hints->hintTxt = &panel.CreateChild("HintText").AddComponent<ui::Text>();
    for (int i = 0; i < n; ++i) {
      HintHandler::Hint h;
      h.hintTxt = "hint " + std::to_string(i);
      SceneObject& marker = w->CreateObject("Marker" + std::to_string(i));
      marker.SetActive(false);
      markers.push_back(&marker);
      h.hintHUD.emplace_back(&marker);
      hints->hints.push_back(h);
    }
  }
  std::string Shown() const { return hints->hintTxt->text(); }
  int ActiveMarker() const {
    int active = -1;
    for (size_t i = 0; i < markers.size(); ++i) {
      if (markers[i]->activeSelf()) {
        EXPECT_EQ(active, -1) << "more than one marker lit";
        active = static_cast<int>(i);
      }
    }
    return active;
  }
  TestWorld w;
  HintHandler* hints = nullptr;
  std::vector<SceneObject*> markers;
};

TEST_F(HintFixture, SequenceAdvancesOneStepPerCallWhicheverHintCompletes) {
  Build(7);
  w.Step();  // the scene start shows the first hint
  EXPECT_EQ(Shown(), "hint 0");
  EXPECT_EQ(ActiveMarker(), 0);
  hints->CompleteHint(5);
  EXPECT_EQ(Shown(), "hint 1");  // the next position in sequence, not position 6
  EXPECT_EQ(ActiveMarker(), 1);
  EXPECT_TRUE(hints->hints[5].isComplete);
}

TEST_F(HintFixture, LastSequentialHintIsReplacedByARandomOpenOneAtOnce) {
  Build(3);
  hints->hints[0].isComplete = true;  // done, not repeatable: never picked again
  hints->ShowHint();
  hints->ShowHint();
  EXPECT_FALSE(hints->hintsComplete());
  hints->ShowHint();  // shows hint 2 and, in the same call, a random eligible one
  EXPECT_TRUE(hints->hintsComplete());
  for (int i = 0; i < 50; ++i) {
    hints->ShowHint();
    EXPECT_NE(Shown(), "hint 0");
    EXPECT_NE(ActiveMarker(), 0);
  }
}

TEST_F(HintFixture, CompletedRepeatableHintsStayEligible) {
  Build(2);
  hints->hints[0].isComplete = true;
  hints->hints[0].repeat = true;
  hints->hints[1].isComplete = true;
  hints->ShowHint();
  hints->ShowHint();
  for (int i = 0; i < 20; ++i) {
    hints->ShowHint();
    EXPECT_EQ(Shown(), "hint 0");
  }
}

TEST_F(HintFixture, NothingLeftToShowAndEmptyListsAreSafe) {
  Build(1);
  hints->hints[0].isComplete = true;
  hints->ShowHint();  // the only hint, then nothing eligible
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(ActiveMarker(), -1);
  hints->CompleteHint(9);  // no such position: ignored with a warning
  EXPECT_TRUE(w.log().Contains("no hint at position 9"));

  hints->hints.clear();
  hints->hintsComplete();
  hints->ShowHint();
  EXPECT_FALSE(hints->hintObj->activeSelf());
}

}  // namespace
