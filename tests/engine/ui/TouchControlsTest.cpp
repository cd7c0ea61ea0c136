/*
 * Plays an on-screen stick, look area and button with one or more fingers and checks the values
 * that game code reads. Pointer events are sent between frames and gathered into values by the
 * next world step, so the tests step before reading. Hiding the group is the exception and clears
 * the values at once.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchControlGroup.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/VirtualInput.h"

namespace {
using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

class TouchControlsTest : public UiTest {
 protected:
  TouchControlsTest() : overlay(CreateUiObject(canvas, "Controls")) {
    // The overlay covers the whole canvas, so the corners given to the boxes below are also screen
    // pixels. Look fills the right half and the other two controls lie in the left.
    overlay.GetComponent<RectTransform>()->SetStretch();
    group = &overlay.AddComponent<TouchControlGroup>();
    look = &Box("Look", {640, 0}, {640, 720}, &overlay).AddComponent<TouchLookArea>();
    stick = &Box("Stick", {0, 0}, {200, 200}, &overlay).AddComponent<TouchJoystick>();
    jump = &Box("Jump", {400, 0}, {100, 100}, &overlay).AddComponent<TouchButton>();
    jump->inputName = "Jump";
  }
  SceneObject& overlay;
  TouchControlGroup* group;
  TouchLookArea* look;
  TouchJoystick* stick;
  TouchButton* jump;
};

TEST_F(TouchControlsTest, JoystickGivesDirectionWithinTheUnitCircle) {
  events().PointerDown(0, {100, 100});  // the stick's centre
  // The stick is 200 wide, so its reach from the centre is 100 and a move of 50 gives 0.5.
  events().PointerMove(0, {150, 100});  // half-way to the edge
  w.Step();
  EXPECT_EQ(stick->value(), Vec2(0.5f, 0));
  EXPECT_EQ(VirtualInput::Of(w.world()).axis("Move"), Vec2(0.5f, 0));
  EXPECT_EQ(InputSystem::Of(w.world()).GetVirtualAxis("Move"), Vec2(0.5f, 0));  // the same frame
  events().PointerMove(0, {100, 1000});                                         // far above: clamped
  w.Step();
  EXPECT_NEAR(stick->value().y, 1, 1e-6);
  EXPECT_NEAR(stick->value().x, 0, 1e-6);
  events().PointerUp(0, {100, 1000});
  w.Step();
  EXPECT_EQ(stick->value(), Vec2(0, 0));
}

TEST_F(TouchControlsTest, LookAreaReportsMovementPerFrameAndTwoFingersWork) {
  events().PointerDown(1, {900, 300});
  events().PointerDown(0, {100, 100});  // the other thumb on the stick
  events().PointerMove(1, {910, 300});
  events().PointerMove(1, {930, 295});
  events().PointerMove(0, {100, 150});
  w.Step();
  // The two moves of (10, 0) and (20, -5) are added up within the frame. The stick's finger does
  // not leak into the sum.
  EXPECT_EQ(look->delta(), Vec2(30, -5));
  EXPECT_EQ(stick->value(), Vec2(0, 0.5f));
  w.Step();  // the finger rests: no movement this frame
  EXPECT_EQ(look->delta(), Vec2(0, 0));
  EXPECT_TRUE(look->isHeld());
}

TEST_F(TouchControlsTest, ButtonTapShorterThanAFrameStillCounts) {
  events().PointerDown(2, {450, 50});
  events().PointerUp(2, {450, 50});
  // Press and release both arrive before this step. The button must still report a pressed frame
  // and put off the release to the next one, or game code would miss the tap.
  w.Step();
  EXPECT_TRUE(jump->pressedThisFrame());
  EXPECT_TRUE(VirtualInput::Of(w.world()).button("Jump"));
  w.Step();
  EXPECT_FALSE(jump->pressed());
  EXPECT_TRUE(jump->releasedThisFrame());
}

TEST_F(TouchControlsTest, HidingTheOverlayReleasesEveryControl) {
  events().PointerDown(0, {100, 100});
  events().PointerMove(0, {200, 100});
  w.Step();
  ASSERT_EQ(stick->value(), Vec2(1, 0));
  group->Hide();
  EXPECT_EQ(stick->value(), Vec2(0, 0));
  EXPECT_EQ(VirtualInput::Of(w.world()).axis("Move"), Vec2(0, 0));
  // Finger 0 was never lifted, but hiding broke its hold, and only a new press may take the stick
  // again.
  events().PointerMove(0, {150, 100});  // the old finger no longer drives it
  group->Show();
  w.Step();
  EXPECT_EQ(stick->value(), Vec2(0, 0));

  group->interactable = false;  // a group that stops input also lets go
  // A new id makes this a fresh press, since finger 0 still counts as down. Without the group's
  // flag the moves would give (1, 0).
  events().PointerDown(3, {100, 100});
  events().PointerMove(3, {200, 100});
  w.Step();
  EXPECT_EQ(stick->value(), Vec2(0, 0));
}

}  // namespace
