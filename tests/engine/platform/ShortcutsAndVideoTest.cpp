/*
 * Feeds key and gamepad input into a test world and counts the clicks that reach on-screen
 * buttons, then plays a video whose file does not exist. The shortcut fixture installs the
 * shortcuts before it builds its canvas. Its tests change what is shown or focused, inject a press
 * and step the world, because a press takes effect only when a frame runs. The video test likewise
 * steps frame by frame to pin down when the end is reported.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HudShortcuts.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

struct ShortcutTest : ::testing::Test {
  sneak::test::TestWorld tw;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* cover = nullptr;
  engine::ui::InputField* field = nullptr;
  int presses = 0;

  ShortcutTest() {
    engine::platform::HudShortcuts::Install(tw.world());
    auto& canvas = tw->CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    hand = &engine::ui::CreateUiObject(canvas, "InteractBtn");
    hand->GetComponent<engine::ui::RectTransform>()->SetFixed({1, 0}, {140, 140}, {-100, 100});
    hand->AddComponent<engine::ui::Image>();
    // The listener captures the fixture, so presses keeps adding up through a whole test and is
    // not reset between presses.
    hand->AddComponent<engine::ui::Button>().onClick.AddListener([this] { ++presses; });
    auto& f = engine::ui::CreateUiObject(canvas, "Field");
    f.GetComponent<engine::ui::RectTransform>()->SetFixed({0, 1}, {200, 50}, {150, -50});
    f.AddComponent<engine::ui::Image>();
    field = &f.AddComponent<engine::ui::InputField>();
    // Created last, so it lies over the hand button and the field once shown. It starts inactive,
    // or the very first press would already be blocked.
    cover = &engine::ui::CreateUiObject(canvas, "PausePanel");
    cover->GetComponent<engine::ui::RectTransform>()->SetStretch();
    cover->AddComponent<engine::ui::Image>();
    cover->SetActive(false);
  }
  // Takes two frames: one with the key down, one with it up. Without the release the key would
  // still be held at the next call, which would then be no new press.
  void PressE() {
    engine::InputSystem::Of(tw.world()).PressKey(engine::KeyCode::E);
    tw.Step();
    engine::InputSystem::Of(tw.world()).ReleaseKey(engine::KeyCode::E);
    tw.Step();
  }
};

TEST_F(ShortcutTest, EPressesTheHandButtonOnlyWhileAPlayerCouldPressIt) {
  PressE();
  EXPECT_EQ(presses, 1);
  cover->SetActive(true);  // a panel over the whole screen
  PressE();
  EXPECT_EQ(presses, 1);
  cover->SetActive(false);
  hand->SetActive(false);  // the hand button is offered only when something can be used
  PressE();
  EXPECT_EQ(presses, 1);
  // The hand button is back and the cover is off, so the focused field is the one thing left that
  // can hold the press back.
  hand->SetActive(true);
  field->ActivateInputField();  // typing an "e" into a field is not a shortcut
  PressE();
  EXPECT_EQ(presses, 1);
  field->DeactivateInputField();
  // The count going from 1 to 2 also shows that the button works again after the three blocked
  // presses.
  engine::InputSystem::Of(tw.world()).SetGamepadButton(engine::GamepadButton::South, true);
  tw.Step();
  EXPECT_EQ(presses, 2);
}

// Esc pauses, and on the pause panel Esc resumes: whichever of the two buttons a player can see is pressed.
TEST_F(ShortcutTest, EscPausesAndResumes) {
  auto& canvas = *tw->Find("Canvas");
  int pauses = 0, resumes = 0;
  auto& pause = engine::ui::CreateUiObject(canvas, "PauseBtn");
  pause.GetComponent<engine::ui::RectTransform>()->SetFixed({1, 1}, {80, 80}, {-60, -50});
  pause.AddComponent<engine::ui::Image>();
  // The panel comes after the pause button, so it covers it while it shows.
  auto& panel = engine::ui::CreateUiObject(canvas, "Panel");
  panel.GetComponent<engine::ui::RectTransform>()->SetStretch();
  panel.AddComponent<engine::ui::Image>();
  panel.SetActive(false);
  pause.AddComponent<engine::ui::Button>().onClick.AddListener([&] {
    ++pauses;
    panel.SetActive(true);
  });
  // A child of the panel, so it shows and hides with it and can be pressed only while the game is
  // paused.
  auto& resume = engine::ui::CreateUiObject(panel, "ResumeBtn");
  resume.GetComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {300, 70}, {0, 110});
  resume.AddComponent<engine::ui::Image>();
  resume.AddComponent<engine::ui::Button>().onClick.AddListener([&] {
    ++resumes;
    panel.SetActive(false);
  });
  engine::InputSystem& input = engine::InputSystem::Of(tw.world());
  // The second round shows that a full pause and resume leaves nothing behind that blocks the next
  // one.
  for (int i = 0; i < 2; ++i) {
    input.PressKey(engine::KeyCode::Escape);
    tw.Step();
    input.ReleaseKey(engine::KeyCode::Escape);
    // The panel is checked after the release frame too: if one press counted twice, the second
    // click would close the panel just opened.
    tw.Step();
    EXPECT_TRUE(panel.activeSelf());
    input.PressKey(engine::KeyCode::Escape);
    tw.Step();
    input.ReleaseKey(engine::KeyCode::Escape);
    tw.Step();
    EXPECT_FALSE(panel.activeSelf());
  }
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(resumes, 2);
}

TEST(VideoPlayerStandIn, ReportsTheEndOnTheNextFrameWithoutAFile) {
  sneak::test::TestWorld tw;
  auto& o = tw->CreateObject("Video");
  auto& video = o.AddComponent<engine::VideoPlayer>();
  video.url = "/no/such/video.mp4";
  int ended = 0;
  video.loopPointReached.AddListener([&] { ++ended; });
  tw.Step();
  EXPECT_EQ(ended, 0) << "nothing happens before Play";
  video.Play();
  // No frame has run since Play, so both the playing state and the log line come from the call
  // itself.
  EXPECT_TRUE(video.isPlaying());
  EXPECT_TRUE(tw.log().Contains("no video file"));
  tw.Step();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(video.isPlaying());
  // More frames must not raise the event again: the end is reported once for each Play.
  tw.StepFrames(5);
  EXPECT_EQ(ended, 1);
}

}  // namespace
