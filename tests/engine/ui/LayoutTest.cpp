/*
 * Checks how anchors, pivots and sizes in canvas units become rectangles in screen pixels, and
 * which graphics are listed for drawing and in what order. CollectDrawItems brings the layout up
 * to date as well as returning the list, so the tests call it after a change and before they read
 * screenRect, often ignoring its result. Screen coordinates start at the bottom-left corner with y
 * pointing up.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/DrawList.h"

namespace {
using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

class LayoutTest : public UiTest {};

// One screen size and the scale it should give. A match of 0 follows the width alone and 1 the
// height alone.
struct ScreenCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(LayoutTest, CanvasScalesReferenceResolutionToTheScreen) {
  // A 100x50 button in the top-right corner, 10 units in from both edges.
  SceneObject& o = CreateUiObject(canvas, "Corner");
  auto* rect = o.GetComponent<RectTransform>();
  // With anchors and pivot all at the top right, the anchored position is the offset from the
  // canvas's corner to the button's own top-right corner. Negative values therefore move it
  // inwards.
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
  rect->sizeDelta = {100, 50};
  rect->SetAnchoredPosition({-10, -10});

  // The blend between the two ratios is geometric. At 2560x720 the width ratio is 2 and the height
  // ratio 1, so a match of 0.5 gives the square root of 2, where a plain average would give 1.5.
  const ScreenCase cases[] = {
      {1280, 720, 0.5f, 1}, {2560, 1440, 0.5f, 2}, {640, 360, 0.0f, 0.5f},
      {2560, 720, 0.0f, 2}, {2560, 720, 1.0f, 1},  {2560, 720, 0.5f, 1.41421356f},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::Of(w.world()).SetSize(c.width, c.height);
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    CollectDrawItems(w.world());
    const Rect& r = rect->screenRect();
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-3);
    EXPECT_NEAR(r.height, 50 * c.scale, 1e-3);
    EXPECT_NEAR(r.x + r.width, c.width - 10 * c.scale, 1e-2);
    EXPECT_NEAR(r.y + r.height, c.height - 10 * c.scale, 1e-2);
  }
}

TEST_F(LayoutTest, StretchedChildFollowsParentAndPivotSitsAtTransform) {
  SceneObject& panel = Box("Panel", {100, 100}, {400, 200});
  SceneObject& fill = CreateUiObject(panel, "Fill");
  // The stretch leaves 10 units free on every side, so the 400x200 panel at (100, 100) gives
  // 380x180 at (110, 110).
  fill.GetComponent<RectTransform>()->SetStretch(10);
  CollectDrawItems(w.world());
  EXPECT_EQ(fill.GetComponent<RectTransform>()->screenRect(), (Rect{110, 110, 380, 180}));
  // The panel's Transform stands at its pivot on the screen (its bottom-left corner here).
  EXPECT_EQ(panel.transform().position(), Vec3(100, 100, 0));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheControl) {
  SceneObject& panel = Box("Panel", {100, 100}, {50, 50});
  // The first layout gives the panel its place, so that the move below is a change made from
  // outside which the next layout has to take over.
  CollectDrawItems(w.world());
  panel.transform().SetPosition({300, 200, 0});  // what a tween in screen coordinates does
  CollectDrawItems(w.world());
  EXPECT_EQ(panel.GetComponent<RectTransform>()->screenRect(), (Rect{300, 200, 50, 50}));
  EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition(), Vec2(300, 200));
  // And the layout keeps it there after a screen change, in canvas units.
  Screen::Of(w.world()).SetSize(2560, 1440);
  CollectDrawItems(w.world());
  // The screen is now twice the reference size, so both the position (300, 200) and the size 50
  // double.
  EXPECT_EQ(panel.GetComponent<RectTransform>()->screenRect(), (Rect{600, 400, 100, 100}));
}

TEST_F(LayoutTest, DrawItemsComeInHierarchyOrderWithGroupAlpha) {
  SceneObject& back = Box("Back", {0, 0}, {100, 100});
  SceneObject& child = Box("Child", {0, 0}, {10, 10}, &back);
  SceneObject& front = Box("Front", {0, 0}, {100, 100});
  SceneObject& label = CreateUiObject(front, "Label");
  label.AddComponent<Text>().SetText("Hello");
  // The group on Back also fades its child: the child's own alpha of 0.5 times the group's 0.5
  // gives the 0.25 expected below.
  back.AddComponent<CanvasGroup>().alpha = 0.5f;
  child.GetComponent<Image>()->color = {1, 0, 0, 0.5f};
  SceneObject& hidden = Box("Hidden", {0, 0}, {10, 10});
  hidden.SetActive(false);
  SceneObject& disabled = Box("Disabled", {0, 0}, {10, 10});
  disabled.GetComponent<Image>()->SetEnabled(false);

  std::vector<DrawItem> items = CollectDrawItems(w.world());
  // Hidden and Disabled must not appear, which leaves four items. The assertion guards the
  // indexing that follows.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].object, &back);
  EXPECT_EQ(items[1].object, &child);
  EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
  EXPECT_EQ(items[2].object, &front);
  EXPECT_EQ(items[3].kind, DrawItem::Kind::Text);
  EXPECT_EQ(items[3].string, "Hello");
}

TEST_F(LayoutTest, LayoutFollowsComponentsAndChildrenChangingAtRunTime) {
  SceneObject& panel = Box("Panel", {0, 0}, {100, 100});
  SceneObject& a = Box("A", {0, 0}, {10, 10}, &panel);
  ASSERT_EQ(CollectDrawItems(w.world()).size(), 2u);

  w->Destroy(a.GetComponent<Image>());  // the graphic goes, a label comes
  // The step lets the Image go before the Text is added, so A gives one draw item and not two.
  w.Step();
  a.AddComponent<Text>().SetText("x");
  SceneObject& b = Box("B", {20, 0}, {10, 10}, &panel);
  std::vector<DrawItem> items = CollectDrawItems(w.world());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
  EXPECT_EQ(items[2].object, &b);

  w->Destroy(&a);  // a removed child, and a plain object without a RectTransform, are skipped
  panel.CreateChild("Plain");
  w.Step();
  items = CollectDrawItems(w.world());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].object, &b);
  // B moves from inside the panel to a place after it under the canvas, so it is still drawn
  // second.
  b.SetParent(&canvas, false);
  items = CollectDrawItems(w.world());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].object, &b);
}

TEST(TextTest, RichTextTagsAreNotVisible) {
  EXPECT_EQ(StripRichText("<b>Pizza</b> in <color=#ff0000>20</color>"), "Pizza in 20");
  // A "<" that does not open a tag is ordinary text and has to survive.
  EXPECT_EQ(StripRichText("a < b"), "a < b");
}

}  // namespace
