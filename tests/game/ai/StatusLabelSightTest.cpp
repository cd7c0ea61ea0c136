#include <gtest/gtest.h>

#include "HouseAiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ai/StatusLabelSight.h"

namespace sneak::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The child's camera at the origin looking along +Z, a parent standing 6 m ahead with his status label above the
// head, and an arrow on the HUD waiting to point at him.
class StatusLabelSightTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    engine::SceneObject& cam = Make("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, 0});
    cam.transform().SetForward({0, 0, 1});
    camera = &cam.AddComponent<engine::Camera>();

    parent = &Make("Father");
    parent->transform().SetPosition({0, 0, 6});
    engine::SceneObject& state = parent->CreateChild("StatusLabel");
    state.transform().SetLocalPosition({0, 2.25f, 0});
    label = &state.AddComponent<engine::Label>();
    label->SetText("Father is Watching TV");

    arrow = &Make("FatherEdgeArrow");
    arrow->SetActive(false);
    arrowText = &arrow->AddComponent<engine::ui::Text>();

    sight = &state.AddComponent<StatusLabelSight>();
    sight->obstructionMask = engine::LayerMask::Layer(kObstruction);
    sight->edgeArrow = arrow;
    sight->edgeArrowText = arrowText;
    sight->who = "Father";
    w.StepFrames(2);
  }
  engine::SceneObject& Wall(Vec3 at) {
    engine::SceneObject& wall = Make("Wall");
    wall.SetLayer(kObstruction);
    wall.transform().SetPosition(at);
    wall.AddComponent<engine::BoxCollider>().size = {4, 4, 0.2f};
    return wall;
  }
  Vec2 ScreenSize() { return engine::ui::Screen::Of(w.world()).size(); }
  void ExpectArrowOnTheEdge() {
    const Vec2 p = sight->arrowPosition(), size = ScreenSize();
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, size.x);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, size.y - sight->topMargin + 0.01f);
    EXPECT_NEAR(arrow->transform().position().x, p.x, 0.01f);
    EXPECT_NE(arrowText->text().find("Father"), std::string::npos);
  }

  engine::Camera* camera = nullptr;
  engine::SceneObject* parent = nullptr;
  engine::Label* label = nullptr;
  engine::SceneObject* arrow = nullptr;
  engine::ui::Text* arrowText = nullptr;
  StatusLabelSight* sight = nullptr;
};

TEST_F(StatusLabelSightTest, InPlainViewTheLabelShowsAndNoArrow) {
  EXPECT_TRUE(sight->labelSeen());
  EXPECT_TRUE(label->IsShown());
  EXPECT_FALSE(sight->arrowShown());
  EXPECT_FALSE(arrow->activeSelf());
}

// The "!" over his head says he is coming: meanwhile his status line rests, in plain view too, so the two lines
// never print over each other; once the mark goes, the status is back.
TEST_F(StatusLabelSightTest, TheStatusRestsWhileTheAlertMarkShows) {
  engine::SceneObject& mark = parent->CreateChild("AlertMark");
  sight->restWhileShown = &mark;
  w.StepFrames(2);
  EXPECT_FALSE(label->IsShown());
  mark.SetActive(false);
  w.StepFrames(2);
  EXPECT_TRUE(label->IsShown());
}

TEST_F(StatusLabelSightTest, AWallBetweenHidesTheLabelAndTheArrowPointsTheWay) {
  engine::SceneObject& wall = Wall({0, 1.5f, 3});
  w.StepFrames(2);
  EXPECT_FALSE(label->IsShown());  // nobody reads his status through the wall
  EXPECT_TRUE(sight->arrowShown());
  ExpectArrowOnTheEdge();

  // The wall gone (a door opened), the label comes back and the arrow goes.
  w->Destroy(&wall);
  w.StepFrames(2);
  EXPECT_TRUE(label->IsShown());
  EXPECT_FALSE(arrow->activeSelf());
}

// The camera and the parent both still: the line of sight is kept, yet a door sliding into it, or something in
// the line that starts or stops blocking sight, is seen at once.
TEST_F(StatusLabelSightTest, WhileBothStandStillWhatComesIntoTheLineIsSeen) {
  engine::SceneObject& door = Wall({10, 1.5f, 3});  // aside, out of the line
  w.StepFrames(2);
  EXPECT_TRUE(label->IsShown());
  door.transform().SetPosition({0, 1.5f, 3});
  w.StepFrames(2);
  EXPECT_FALSE(label->IsShown());
  door.SetLayer(0);  // no longer blocks sight
  w.StepFrames(2);
  EXPECT_TRUE(label->IsShown());
  door.SetLayer(kObstruction);
  w.StepFrames(2);
  EXPECT_FALSE(label->IsShown());
}

TEST_F(StatusLabelSightTest, OutOfViewTheArrowPointsFromTheEdgeWithinItsRange) {
  struct Case {
    const char* where;
    Vec3 position;
    bool arrow;
    const char* glyph;
  };
  const Case cases[] = {
      {"to the right", {8, 0, 1}, true, ">"},
      {"to the left", {-8, 0, 1}, true, "<"},
      {"behind, a little right", {2, 0, -6}, true, nullptr},
      {"behind, out of range", {0, 0, -40}, false, nullptr},
      {"ahead, out of range but in view", {0, 0, 40}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    parent->transform().SetPosition(c.position);
    w.StepFrames(2);
    EXPECT_EQ(sight->arrowShown(), c.arrow);
    EXPECT_EQ(arrow->activeSelf(), c.arrow);
    if (c.arrow) ExpectArrowOnTheEdge();
    if (c.glyph) {
      EXPECT_NE(arrowText->text().find(c.glyph), std::string::npos) << arrowText->text();
    }
  }
}

TEST_F(StatusLabelSightTest, ALabelAboveTheFrameComesDownOverTheHeadAndInsideTheSides) {
  // Close in front and a little to the side: the head's label would stand above the top and off the right edge.
  parent->transform().SetPosition({1.3f, 0, 2.0f});
  w.StepFrames(2);
  const Vec2 size = ScreenSize();
  const Vec3 s = camera->WorldToScreenPoint(label->transform().position(), size);
  EXPECT_LE(s.y, size.y - sight->topMargin + 1);
  EXPECT_LT(label->transform().position().y, 2.25f);
  EXPECT_GT(label->transform().position().y, sight->bodyHeight - 0.01f);
  EXPECT_LT(s.x, size.x);
  EXPECT_TRUE(label->IsShown());

  // Back at a distance the label returns to its place above the head.
  parent->transform().SetPosition({0, 0, 6});
  w.StepFrames(2);
  EXPECT_NEAR(label->transform().position().y, 2.25f, 1e-4f);
}

TEST(StatusLabelSightEdge, ThePointOnTheEdgeAlongADirection) {
  const Vec2 size{1280, 720};
  struct Case {
    Vec2 direction, expected;
  };
  const Case cases[] = {
      {{1, 0}, {1280 - 50, 360}},
      {{-1, 0}, {50, 360}},
      {{0, 1}, {640, 720 - 50}},
      {{0, -1}, {640, 50}},
      {{1, 1}, {640 + 310, 360 + 310}},  // the top edge comes first on a wide screen
      {{0, 0}, {640, 50}},               // no direction at all: the bottom edge
  };
  for (const Case& c : cases) {
    const Vec2 p = StatusLabelSight::EdgePoint(c.direction, size, 50);
    EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.direction.x << "," << c.direction.y;
  }
}

}  // namespace
}  // namespace sneak::test
