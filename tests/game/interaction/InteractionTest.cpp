#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchLookArea.h"
#include "game/core/UIHandler.h"
#include "game/interaction/RaycastHandler.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// A camera at the origin looking along +Z, the HUD's hand button and centre dot, and interactable boxes.
struct InteractionFixture : ::testing::Test {
  void SetUp() override {
    UIHandler::Instance.Reset();
    RaycastHandler::instance.Reset();
    SceneObject& canvas = w->CreateObject("Hud");
    canvas.AddComponent<ui::Canvas>();
    hud = &canvas.AddComponent<UIHandler>();
    SceneObject& hand = ui::CreateUiObject(canvas, "InteractBtn");
    hud->interactHandBtn = &hand.AddComponent<ui::Button>();
    hand.SetActive(false);
    hud->centerDot = &ui::CreateUiObject(canvas, "CenterDot").AddComponent<ui::Image>();
    hud->centerDot->raycastTarget = false;  // the dot marks the aim; taps go through it
    SceneObject& eye = w->CreateObject("PlayerCamera");
    camera = &eye.AddComponent<Camera>();
    caster = &eye.AddComponent<RaycastHandler>();
    caster->playerCamera = camera;
    caster->interactDistance = 10;
  }
  template <class T>
  T& Box(const char* name, Vec3 at) {
    SceneObject& o = w->CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>();
    return o.AddComponent<T>();
  }
  void LookAt(Vec3 point) {
    camera->transform().LookAt(point);
    w.Step();
  }
  bool HandShown() const { return hud->interactHandBtn->gameObject().activeSelf(); }
  TestWorld w;
  UIHandler* hud = nullptr;
  Camera* camera = nullptr;
  RaycastHandler* caster = nullptr;
};

TEST_F(InteractionFixture, LookingOnceOffersTheHandAndLookingAwayEndsIt) {
  int looks = 0, leaves = 0, presses = 0;
  auto& door = Box<SimpleInteractableObj>("Door", {0, 0, 5});
  door.instantInteractEvent.AddPersistentListener([&] { ++looks; });
  door.instantNonInteractEvent.AddPersistentListener([&] { ++leaves; });
  door.interactEvent.AddPersistentListener([&] { ++presses; });
  LookAt({0, 0, 5});
  w.StepFrames(10);
  EXPECT_EQ(looks, 1);
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(hud->centerDot->color, (Color{0, 1, 0, 1}));
  hud->interactHandBtn->Press();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(HandShown());
  LookAt({0, 5, 0});  // at nothing
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(hud->centerDot->color, (Color{1, 1, 1, 1}));
}

TEST_F(InteractionFixture, FromOneDoorStraightOntoAnotherRewiresTheHandWithoutLeaving) {
  int leftFirst = 0, pressedFirst = 0, pressedSecond = 0;
  auto& a = Box<SimpleInteractableObj>("DoorA", {-1, 0, 5});
  auto& b = Box<SimpleInteractableObj>("DoorB", {1, 0, 5});
  a.instantNonInteractEvent.AddPersistentListener([&] { ++leftFirst; });
  a.interactEvent.AddPersistentListener([&] { ++pressedFirst; });
  b.interactEvent.AddPersistentListener([&] { ++pressedSecond; });
  LookAt({-1, 0, 5});
  LookAt({1, 0, 5});
  EXPECT_EQ(leftFirst, 0);
  hud->interactHandBtn->Press();
  EXPECT_EQ(pressedFirst, 0);
  EXPECT_EQ(pressedSecond, 1);
}

TEST_F(InteractionFixture, APressThenATapSkipsOneTapAction) {
  int taps = 0;
  auto& item = Box<SimpleInteractableObj>("Item", {0, 0, 5});
  item.touchOrMouseClickInteract.AddPersistentListener([&] { ++taps; });
  LookAt({0, 0, 5});
  hud->interactHandBtn->Press();
  item.TouchOrMouseClickInteract();
  EXPECT_EQ(taps, 0);
  item.TouchOrMouseClickInteract();
  EXPECT_EQ(taps, 1);
}

TEST_F(InteractionFixture, ATouchIsATapUnderTenPixels) {
  int taps = 0;
  auto& item = Box<SimpleInteractableObj>("Item", {0, 0, 5});
  item.touchOrMouseClickInteract.AddPersistentListener([&] { ++taps; });
  LookAt({0, 0, 5});
  auto& input = InputSystem::Of(w.world());
  input.mouseActsAsTouch = false;
  const Vec2 centre = ui::Screen::Of(w.world()).size() * 0.5f;
  for (const float moved : {9.9f, 10.0f}) {
    input.TouchBegin(3, centre);
    w.Step();
    input.TouchEnd(3, centre + Vec2(moved, 0));
    w.Step();
    w.Step();
  }
  EXPECT_EQ(taps, 1);
}

// The look area lies over the right of the screen, where the centre dot is. A finger or a click that rests on it
// is a tap on the world beneath; one that turns the view is not; a real control keeps its taps to itself.
TEST_F(InteractionFixture, ATapThroughTheLookAreaReachesTheWorldButADragOrAButtonDoesNot) {
  int taps = 0;
  auto& item = Box<SimpleInteractableObj>("Item", {0, 0, 5});
  item.touchOrMouseClickInteract.AddPersistentListener([&] { ++taps; });
  SceneObject& canvas = hud->gameObject();
  SceneObject& look = ui::CreateUiObject(canvas, "LookArea");
  auto& lookRect = *look.GetComponent<ui::RectTransform>();
  lookRect.anchorMin = {0, 0};
  lookRect.anchorMax = {1, 1};
  lookRect.sizeDelta = {0, 0};
  look.AddComponent<ui::Image>().color = {1, 1, 1, 0};
  look.AddComponent<ui::TouchLookArea>();
  LookAt({0, 0, 5});
  auto& input = InputSystem::Of(w.world());
  const Vec2 centre = ui::Screen::Of(w.world()).size() * 0.5f;
  auto tap = [&](Vec2 from, Vec2 to) {
    input.TouchBegin(4, from);
    w.Step();
    input.TouchMove(4, to);
    w.Step();
    input.TouchEnd(4, to);
    w.Step();
    w.Step();
  };
  tap(centre, centre);
  EXPECT_EQ(taps, 1);
  tap(centre + Vec2(-60, 0), centre);  // a turn of the view that ends on the item
  EXPECT_EQ(taps, 1);
  // A click with the mouse: at rest, and as the end of a drag.
  input.mouseActsAsTouch = false;
  auto click = [&](Vec2 from, Vec2 to) {
    input.MouseMove(from);
    input.MouseButton(0, true);
    w.Step();
    input.MouseMove(to);
    w.Step();
    input.MouseButton(0, false);
    w.Step();
    w.Step();
  };
  click(centre, centre);
  EXPECT_EQ(taps, 2);
  click(centre + Vec2(-60, 0), centre);
  EXPECT_EQ(taps, 2);
  // A button over the item takes the tap.
  SceneObject& button = ui::CreateUiObject(canvas, "Button");
  button.GetComponent<ui::RectTransform>()->sizeDelta = {200, 200};
  button.AddComponent<ui::Image>();
  button.AddComponent<ui::Button>();
  input.mouseActsAsTouch = true;
  tap(centre, centre);
  EXPECT_EQ(taps, 2);
}

TEST_F(InteractionFixture, LockedDoorsOfferNoHandAndUnlockingToggles) {
  auto& door = Box<SimpleDoubleAnimationObj>("Door", {0, 0, 5});
  door.startPosition = {0, 0, 5};
  door.endPosition = {2, 0, 5};
  door.AnimateObj();  // open
  w.RunFor(0.6);
  door.Lock(true);  // stays open, locked
  EXPECT_TRUE(door.isAtEnd);
  LookAt({2, 0, 5});
  EXPECT_FALSE(HandShown());
  door.Lock(false);  // unlocks and closes at once
  EXPECT_FALSE(door.isAtEnd);
  w.RunFor(0.6);
  EXPECT_NEAR(door.transform().position().x, 0, 1e-3);
  door.canParentOpen = true;
  door.Open();
  EXPECT_FALSE(door.isAtEnd);
}

// A close-up view opened from the hand button (the laptop, the padlock) takes the controls and the hand
// away; once it closes, the object still in front of the camera offers the hand again without a look away.
TEST_F(InteractionFixture, AViewOpenedFromTheHandOffersItAgainWhenItCloses) {
  int presses = 0;
  auto& laptop = Box<SimpleInteractableObj>("Laptop", {0, 0, 5});
  laptop.interactEvent.AddPersistentListener([&] {
    ++presses;
    hud->HideControlsForView();
  });
  LookAt({0, 0, 5});
  ASSERT_TRUE(HandShown());
  hud->interactHandBtn->Press();
  w.StepFrames(5);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(caster->canRay);
  EXPECT_EQ(caster->interactableObject, nullptr);

  hud->ShowControlsAfterView();
  w.StepFrames(2);
  EXPECT_TRUE(caster->canRay);
  ASSERT_TRUE(HandShown());
  hud->interactHandBtn->Press();
  EXPECT_EQ(presses, 2);
}

}  // namespace
