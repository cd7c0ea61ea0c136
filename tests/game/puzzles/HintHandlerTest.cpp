#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/HintMarker.h"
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

// The markers of a hint carry a HintMarker: the item under one is taken, and whichever way its hint comes back
// (later in the sequence, or drawn in the random phase) the marker stays out.
TEST_F(HintFixture, ATakenItemsMarkerNeverComesBack) {
  Build(3);
  auto& taken = markers[0]->AddComponent<HintMarker>();
  auto& other = markers[1]->AddComponent<HintMarker>();
  w.Step();
  ASSERT_EQ(ActiveMarker(), 0);
  taken.Retire();
  EXPECT_FALSE(markers[0]->activeSelf());
  hints->ShowHint();  // hint 1
  EXPECT_TRUE(markers[1]->activeSelf());
  // Only hint 0 is open in the random phase: the panel shows it again, without its marker.
  hints->hints[1].isComplete = true;
  hints->hints[2].isComplete = true;
  for (int i = 0; i < 5; ++i) {
    hints->ShowHint();
    EXPECT_EQ(Shown(), "hint 0");
    EXPECT_FALSE(markers[0]->activeSelf());
  }
  EXPECT_TRUE(taken.retired());
  EXPECT_FALSE(other.retired());
}

// A marker with a camera and an arrow on the HUD: the arrow shows only while the marker is lit and out of the
// frame, stands on the screen's edge and points the way.
struct HintMarkerArrowTest : ::testing::Test {
  void SetUp() override {
    SceneObject& cam = w->CreateObject("Camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.transform().SetPosition({0, 1.5f, 0});
    cam.transform().SetForward({0, 0, 1});
    cam.AddComponent<Camera>();
    SceneObject& m = w->CreateObject("HintMarker0");
    m.transform().SetPosition({0, 1.5f, 6});  // straight ahead
    arrow = &w->CreateObject("HintMarker0Arrow");
    arrow->SetActive(false);
    text = &arrow->AddComponent<ui::Text>();
    marker = &m.AddComponent<HintMarker>();
    marker->edgeArrow = arrow;
    marker->edgeArrowText = text;
    marker->what = "Notepad";
    w.Step();
  }
  Vec2 Size() { return ui::Screen::Of(w.world()).size(); }
  void Place(Vec3 at) {
    marker->transform().SetPosition(at);
    w.Step();
  }
  TestWorld w;
  HintMarker* marker = nullptr;
  SceneObject* arrow = nullptr;
  ui::Text* text = nullptr;
};

TEST_F(HintMarkerArrowTest, PointsFromTheEdgeOnlyWhileTheMarkerIsOutOfTheFrame) {
  EXPECT_FALSE(arrow->activeSelf());  // in view: the marker itself shows the way
  struct Case {
    const char* where;
    Vec3 at;
    const char* text;
    bool left, right;
  };
  const Case cases[] = {
      {"far to the right", {12, 1.5f, 2}, "Notepad >", false, true},
      {"far to the left", {-12, 1.5f, 2}, "< Notepad", true, false},
      {"behind, a little to the left", {-3, 1.5f, -6}, "< Notepad", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Place(c.at);
    ASSERT_TRUE(arrow->activeSelf());
    const Vec2 p = marker->arrowPosition();
    EXPECT_EQ(text->text(), c.text);
    EXPECT_NEAR(arrow->transform().position().x, p.x, 0.01f);
    if (c.left) {
      EXPECT_LE(p.x, marker->edgeMargin + 1);
    }
    if (c.right) {
      EXPECT_GE(p.x, Size().x - marker->edgeMargin - 1);
    }
    EXPECT_LE(p.y, Size().y - marker->topMargin + 0.01f);  // clear of the hint panel at the top
  }
  // The hint moves on (the panel puts the marker out): its arrow goes with it.
  marker->gameObject().SetActive(false);
  EXPECT_FALSE(arrow->activeSelf());
  marker->gameObject().SetActive(true);
  w.Step();
  EXPECT_TRUE(arrow->activeSelf());
  // Back in the frame: no arrow.
  Place({0.5f, 1.2f, 5});
  EXPECT_FALSE(arrow->activeSelf());
  // Out of the frame but taken: no marker, no arrow.
  Place({12, 1.5f, 2});
  marker->Retire();
  w.Step();
  EXPECT_FALSE(arrow->activeSelf());
}

// A parent's arrow stands where the marker's would: the marker's plate moves along the edge instead of on top.
TEST_F(HintMarkerArrowTest, StandsAsideForAParentsArrowOnTheSameEdge) {
  Place({12, 1.5f, 2});
  ASSERT_TRUE(arrow->activeSelf());
  const Vec2 alone = marker->arrowPosition();
  SceneObject& father = w->CreateObject("FatherEdgeArrow");
  father.transform().SetPosition({alone.x, alone.y, 0});
  marker->keepClearOf.emplace_back(&father);
  w.Step();
  const Vec2 aside = marker->arrowPosition();
  EXPECT_NEAR(aside.x, alone.x, 0.01f);           // still on the right edge
  EXPECT_GE(std::abs(aside.y - alone.y), 36.0f);  // a plate's height off, not over it
  father.SetActive(false);
  w.Step();
  EXPECT_NEAR(marker->arrowPosition().y, alone.y, 0.01f);
}

}  // namespace
