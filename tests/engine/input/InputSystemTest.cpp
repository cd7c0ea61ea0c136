/*
 * Drives the input system the way a platform layer would: raw key, mouse, touch, gamepad and
 * on-screen events go in between frames, a world step turns them into per-frame state, and the
 * getters are checked. Down and up edges last one frame, so the number of steps between an event
 * and its check is part of each test. The last test instead publishes controls from another world
 * system during BeginFrame and reads them in a component's Update, to show that they arrive within
 * the same frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "support/TestWorld.h"

namespace sneak::test {
namespace {

using engine::InputSystem;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

class InputSystemTest : public ::testing::Test {
 protected:
  InputSystem& in() { return InputSystem::Of(w.world()); }
  // A missing finger records a failure but still returns a phase, so the test carries on instead
  // of reading through null. A test that expects Canceled cannot pass by accident, since the
  // failure is already recorded.
  TouchPhase PhaseOf(int finger) {
    const engine::Touch* t = in().FindTouch(finger);
    EXPECT_NE(t, nullptr) << "finger " << finger;
    return t ? t->phase : TouchPhase::Canceled;
  }
  TestWorld w;
};

TEST_F(InputSystemTest, KeyEdgesLastOneFrameAfterTheEvent) {
  in().PressKey(KeyCode::E);
  EXPECT_FALSE(in().GetKey(KeyCode::E));  // nothing shows before the next frame
  w.Step();
  EXPECT_TRUE(in().GetKeyDown(KeyCode::E));
  EXPECT_TRUE(in().GetKey(KeyCode::E));
  EXPECT_TRUE(in().GetKey("e"));
  EXPECT_FALSE(in().GetKeyUp(KeyCode::E));
  w.Step();
  EXPECT_FALSE(in().GetKeyDown(KeyCode::E));
  EXPECT_TRUE(in().GetKey(KeyCode::E));
  in().ReleaseKey(KeyCode::E);
  w.Step();
  // Key names match in either case: "e" was used for the same key above.
  EXPECT_TRUE(in().GetKeyUp("E"));
  EXPECT_FALSE(in().GetKey(KeyCode::E));
  w.Step();
  EXPECT_FALSE(in().GetKeyUp(KeyCode::E));

  // Pressed and released between two frames: both edges show, the key is not held.
  in().PressKey(KeyCode::Space);
  in().ReleaseKey(KeyCode::Space);
  w.Step();
  EXPECT_TRUE(in().GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(in().GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(in().GetKey(KeyCode::Space));
  // A repeat press of a held key is not a new press.
  in().PressKey(KeyCode::W);
  w.Step();
  in().PressKey(KeyCode::W);
  w.Step();
  EXPECT_FALSE(in().GetKeyDown(KeyCode::W));
  // An unknown name reads as not held.
  EXPECT_FALSE(in().GetKey("no such key"));
}

TEST_F(InputSystemTest, MouseButtonsAndPosition) {
  in().MouseMove({100, 50});
  in().MouseButton(engine::MouseButtonId::Right, true);
  w.Step();
  EXPECT_EQ(in().mousePosition(), Vec2(100, 50));
  EXPECT_TRUE(in().GetMouseButtonDown(1));
  EXPECT_TRUE(in().GetMouseButton(1));
  EXPECT_FALSE(in().GetMouseButton(0));
  in().MouseMove({110, 40});
  in().MouseButton(1, false);
  w.Step();
  // The delta is measured against the position of the frame before: (110 - 100, 40 - 50) = (10,
  // -10).
  EXPECT_EQ(in().mouseDelta(), Vec2(10, -10));
  EXPECT_TRUE(in().GetMouseButtonUp(1));
  EXPECT_FALSE(in().GetMouseButton(1));
  w.Step();
  EXPECT_EQ(in().mouseDelta(), Vec2(0, 0));
  EXPECT_FALSE(in().GetMouseButtonUp(1));
  // A button number that does not exist reads as not held.
  EXPECT_FALSE(in().GetMouseButton(99));
}

TEST_F(InputSystemTest, TouchPhasesAcrossFrames) {
  struct Frame {
    std::vector<std::pair<char, Vec2>> events;  // 'b'egin, 'm'ove, 'e'nd, 'c'ancel of finger 3
    TouchPhase expected;
    Vec2 position;
    Vec2 delta;
  };
  const Frame frames[] = {
      {{{'b', {10, 10}}}, TouchPhase::Began, {10, 10}, {0, 0}},
      {{}, TouchPhase::Stationary, {10, 10}, {0, 0}},
      {{{'m', {15, 10}}, {'m', {20, 12}}}, TouchPhase::Moved, {20, 12}, {10, 2}},
      {{}, TouchPhase::Stationary, {20, 12}, {0, 0}},
      {{{'m', {20, 12}}}, TouchPhase::Stationary, {20, 12}, {0, 0}},  // a move to the same spot is no move
      {{{'e', {25, 12}}}, TouchPhase::Ended, {25, 12}, {5, 0}},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    for (auto [kind, p] : frames[i].events) {
      if (kind == 'b') in().TouchBegin(3, p);
      if (kind == 'm') in().TouchMove(3, p);
      if (kind == 'e') in().TouchEnd(3, p);
    }
    w.Step();
    // The finger still counts in the frame where it ends; it is gone only after the extra step
    // below the loop.
    ASSERT_EQ(in().touchCount(), 1);
    const engine::Touch& t = in().GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, frames[i].expected);
    EXPECT_EQ(t.position, frames[i].position);
    // Several moves in one frame merge into one delta. In the third frame (15, 10) and (20, 12)
    // follow (10, 10), which gives (10, 2) and the last position.
    EXPECT_EQ(t.deltaPosition, frames[i].delta);
  }
  w.Step();
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputSystemTest, AQuickTouchStillShowsEveryPhase) {
  // Down, across and up between two frames: Began, then the rest the next frame.
  in().TouchBegin(1, {0, 0});
  in().TouchMove(1, {5, 0});
  in().TouchEnd(1, {6, 0});
  in().TouchBegin(2, {50, 50});  // another finger is not held back
  w.Step();
  EXPECT_EQ(in().touchCount(), 2);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  // The later events of this finger wait as a group, so the first frame shows the position of the
  // touch down, not that of the move or the lift.
  EXPECT_EQ(in().FindTouch(1)->position, Vec2(0, 0));
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  w.Step();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  // The held back move and end land in the same frame: the phase is Ended at the lift point, and
  // (5, 0) is never seen on its own.
  EXPECT_EQ(in().FindTouch(1)->position, Vec2(6, 0));
  EXPECT_EQ(PhaseOf(2), TouchPhase::Stationary);
  w.Step();
  EXPECT_EQ(in().FindTouch(1), nullptr);
  EXPECT_EQ(in().touchCount(), 1);
}

TEST_F(InputSystemTest, TapsAgainstDrags) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // down at the first point, moves, up at the last
    int heldFrames;
    bool tap;
  };
  // The wobbly tap strays about 9.4 units from its start and still counts. The path that goes 60
  // away and comes back is a drag although it ends where it began, so comparing only the first and
  // last points would not be enough.
  const Case cases[] = {
      {"still tap", {{100, 100}, {100, 100}}, 5, true},
      {"wobbly tap", {{100, 100}, {108, 95}, {104, 102}}, 5, true},
      {"drag", {{100, 100}, {140, 100}, {180, 100}}, 5, false},
      {"there and back again", {{100, 100}, {160, 100}, {100, 100}}, 5, false},
      {"long press", {{100, 100}, {100, 100}}, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in().TouchBegin(0, c.path.front());
    w.Step();
    for (int f = 0; f < c.heldFrames; ++f) {
      // Walks the path one point per frame and then stays on the last one. With three points the
      // indices are 1, 2, 2, 2, 2 over five frames.
      const size_t i = std::min<size_t>(1 + f, c.path.size() - 1);
      in().TouchMove(0, c.path[i]);
      w.Step();
      // A tap is reported only once the finger lifts, so none may show while it is down.
      EXPECT_FALSE(in().TapThisFrame().has_value());
    }
    in().TouchEnd(0, c.path.back());
    w.Step();
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().IsTap(in().GetTouch(0)), c.tap);
    // A press held for 60 frames without moving is neither a tap nor a drag.
    EXPECT_EQ(in().IsDrag(in().GetTouch(0)), !c.tap && c.heldFrames < 60);
    EXPECT_EQ(in().TapThisFrame().has_value(), c.tap);
    // Lets the ended touch drop out, so the next case can use finger 0 again and find exactly one
    // touch.
    w.Step();
  }
}

TEST_F(InputSystemTest, TheLeftMouseButtonActsAsATouchAndReachesPointerListeners) {
  std::vector<engine::PointerEvent> seen;
  in().pointerListeners.push_back([&](const engine::PointerEvent& e) { seen.push_back(e); });
  in().MouseMove({30, 40});
  in().MouseButton(0, true);
  w.Step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().GetTouch(0).fingerId, 0);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in().GetMouseButtonDown(0));
  in().MouseMove({80, 40});
  w.Step();
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
  in().MouseButton(0, false);
  w.Step();
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, engine::PointerEvent::Kind::Down);
  EXPECT_EQ(seen[1].kind, engine::PointerEvent::Kind::Move);
  EXPECT_EQ(seen[2].kind, engine::PointerEvent::Kind::Up);
  // The button release carries no position of its own; the Up event uses the last mouse position.
  EXPECT_EQ(seen[2].position, Vec2(80, 40));

  // Switched off while the button is held: that touch still ends with the button, and no new one starts.
  w.Step();
  in().MouseButton(0, true);
  w.Step();
  in().mouseActsAsTouch = false;
  in().MouseButton(0, false);
  w.Step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
  in().MouseButton(0, true);
  w.StepFrames(2);
  EXPECT_EQ(in().touchCount(), 0);
  // The switch affects only the touch made from the mouse; the button itself still reads as held.
  EXPECT_TRUE(in().GetMouseButton(0));
}

TEST_F(InputSystemTest, GoingToTheBackgroundLetsGoOfEverything) {
  in().PressKey(KeyCode::W);
  in().TouchBegin(4, {1, 1});
  in().SetGamepadButton(engine::GamepadButton::South, true);
  in().SetVirtualButton("Jump", true);
  in().SetVirtualAxis("Move", {0, 1});
  EXPECT_EQ(in().GetVirtualAxis("Move"), Vec2(0, 0));  // set between frames: not before the next one
  w.Step();
  EXPECT_EQ(in().GetVirtualAxis("Move"), Vec2(0, 1));
  w->SetApplicationPaused(true);
  // The step after pausing reports the releases as ordinary up edges, and the touch as Canceled,
  // so code that waits for a release still gets one.
  w.Step();
  EXPECT_TRUE(in().GetKeyUp(KeyCode::W));
  EXPECT_FALSE(in().GetKey(KeyCode::W));
  EXPECT_EQ(PhaseOf(4), TouchPhase::Canceled);
  EXPECT_TRUE(in().GetButtonUp(engine::GamepadButton::South));
  EXPECT_TRUE(in().GetVirtualButtonUp("Jump"));
  EXPECT_EQ(in().GetMove(), Vec2(0, 0));
  w.Step();
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputSystemTest, MoveCombinesKeysStickAndTheOnScreenJoystick) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    Vec2 stick;
    Vec2 joystick;
    Vec2 expected;
  };
  // One over the square root of two: a diagonal such as (-1, 1) is scaled back to length 1, giving
  // (-d, d).
  const float d = 0.70710677f;
  const Case cases[] = {
      {"nothing", {}, {0, 0}, {0, 0}, {0, 0}},
      {"w", {KeyCode::W}, {0, 0}, {0, 0}, {0, 1}},
      {"arrows, diagonal, at most 1 long", {KeyCode::UpArrow, KeyCode::LeftArrow}, {0, 0}, {0, 0}, {-d, d}},
      {"a and d cancel", {KeyCode::A, KeyCode::D}, {0, 0}, {0, 0}, {0, 0}},
      {"stick inside the dead zone", {}, {0.1f, 0.05f}, {0, 0}, {0, 0}},
      {"stick full right", {}, {1, 0}, {0, 0}, {1, 0}},
      {"joystick half forward", {}, {0, 0}, {0, 0.5f}, {0, 0.5f}},
      {"key and joystick", {KeyCode::D}, {0, 0}, {0, 1}, {d, d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode k : c.keys) in().PressKey(k);
    // The axes are written in each case, zeros included, because they keep their value until set
    // again.
    in().SetGamepadAxis(engine::GamepadAxis::LeftX, c.stick.x);
    in().SetGamepadAxis(engine::GamepadAxis::LeftY, c.stick.y);
    in().SetVirtualAxis("Move", c.joystick);
    w.Step();
    const Vec2 move = in().GetMove();
    // The sources are added and the sum is then limited to length 1: D and a full forward joystick
    // make (1, 1), which becomes (d, d). Shorter input is not stretched, so half forward stays
    // 0.5.
    EXPECT_NEAR(move.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(move.y, c.expected.y, 1e-4f);
    for (KeyCode k : c.keys) in().ReleaseKey(k);
  }
  // Look: the look area, and the mouse only while the cursor is locked.
  in().SetVirtualAxis("Look", {2, 0});
  in().MouseMove({10, 0});
  w.Step();
  EXPECT_EQ(in().GetLook(), Vec2(2, 0));
  in().SetCursorLockState(engine::CursorLockMode::Locked);
  in().MouseMove({20, 0});
  w.Step();
  // The look area still holds 2 from before, and the locked mouse adds its move of 20 - 10 = 10
  // times the scale.
  EXPECT_NEAR(in().GetLook().x, 2 + 10 * in().mouseLookScale, 1e-4f);
}

// Publishes the on-screen controls at BeginFrame, after the input system, as the UI does.
class FakeTouchControls final : public engine::WorldSystem {
 public:
  explicit FakeTouchControls(engine::World&) {}
  int order() const override { return 100; }
  void BeginFrame() override {
    InputSystem::Get().SetVirtualAxis("Move", move);
    // Publishes the same value again each frame, so a press has to come from a change of the value
    // and not from the call.
    InputSystem::Get().SetVirtualButton("Jump", jump);
  }
  Vec2 move{0, 0};
  bool jump = false;
};

// Samples the on-screen controls during Update, as game code would, and keeps what it saw for the
// test to check after the step.
class JumpReader : public engine::Component {
  SNEAK_COMPONENT(JumpReader)
 public:
  void Update() override {
    auto& in = InputSystem::Get();
    // Adds 1 for each frame that shows a down edge, so a button that is held but reported as
    // pressed again would raise the count.
    downs += in.GetVirtualButtonDown("Jump");
    held = in.GetVirtualButton("Jump");
    move = in.GetMove();
  }
  int downs = 0;
  bool held = false;
  Vec2 move{0, 0};
};

TEST_F(InputSystemTest, OnScreenControlsPublishedAtBeginFrameShowInThatFrame) {
  auto& controls = w->GetSystem<FakeTouchControls>();
  in();  // the input system exists first, as in the game
  auto& reader = w->CreateObject("Reader").AddComponent<JumpReader>();
  // One frame with the button up comes first, so that setting jump afterwards is a change from
  // released to pressed.
  w.Step();
  controls.jump = true;
  controls.move = {0, 1};
  w.Step();
  EXPECT_EQ(reader.downs, 1);
  EXPECT_TRUE(reader.held);
  EXPECT_EQ(reader.move, Vec2(0, 1));
  w.StepFrames(3);
  EXPECT_EQ(reader.downs, 1);  // held, not pressed again
  controls.jump = false;
  w.Step();
  EXPECT_FALSE(reader.held);
  EXPECT_TRUE(in().GetVirtualButtonUp("Jump"));
}

}  // namespace
}  // namespace sneak::test
