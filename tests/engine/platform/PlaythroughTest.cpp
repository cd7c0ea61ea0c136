/*
 * Runs JSON playthrough scripts against a small screen and checks that they act as a player would
 * and fail with useful messages. A script is parsed first, which catches malformed steps, and then
 * moved into a runner that is called before and after each world frame until it is done. The
 * fixture's helper does both and returns "ok" or the failure text, so most tests are one script
 * and one comparison. One world lives through a test, so a later script starts from what an
 * earlier one left. The last tests cover the parser alone, without a world.
 */
#include <gtest/gtest.h>

#include "engine/character/ThirdPersonCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerControls.h"
#include "engine/platform/Playthrough.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::platform::Playthrough;
using engine::platform::PlaythroughRunner;
using nlohmann::json;

// A screen with a "Go" button that writes "Done" into a status line, and a hidden "Secret" button.
struct PlaythroughTest : ::testing::Test {
  sneak::test::TestWorld tw;
  engine::ui::Text* status = nullptr;
  engine::SceneObject* secret = nullptr;

  PlaythroughTest() {
    engine::InputSystem::Of(tw.world());
    engine::ui::EventSystem::Of(tw.world());
    auto& canvas = tw->CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& label = engine::ui::CreateUiObject(canvas, "Status");
    label.GetComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 1}, {400, 40}, {0, -40});
    status = &label.AddComponent<engine::ui::Text>();
    status->SetText("Ready");
    auto& go = engine::ui::CreateUiObject(canvas, "Go");
    go.GetComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {200, 80});
    go.AddComponent<engine::ui::Image>();
    // The listener copies this pointer, so a click needs the label and not the fixture.
    engine::ui::Text* s = status;
    go.AddComponent<engine::ui::Button>().onClick.AddListener([s] { s->SetText("Done"); });
    secret = &engine::ui::CreateUiObject(canvas, "Secret");
    secret->AddComponent<engine::ui::Image>();
    secret->AddComponent<engine::ui::Button>();
    secret->SetActive(false);
  }

  // Plays a script to its end (or 600 frames) and returns the runner's verdict.
  std::string Play(const json& script) {
    std::string error;
    auto p = Playthrough::Parse(script, &error);
    EXPECT_TRUE(p) << error;
    // ASSERT cannot be used in a function that returns a value, so a script that did not parse is
    // reported above and left here, before the pointer is used.
    if (!p) return error;
    PlaythroughRunner runner(tw.world(), std::move(*p), nullptr);
    // The cap of 600 frames is about 10 s of game time. A script's waits and timeouts must fit
    // within it: the longest here, 8 s, takes some 480 frames.
    for (int i = 0; i < 600 && !runner.done(); ++i) {
      // Each frame keeps this order, so the runner has its turn before the world steps and sees
      // the result afterwards.
      runner.BeforeFrame();
      tw.Step();
      runner.AfterFrame();
    }
    EXPECT_TRUE(runner.done());
    return runner.failed() ? runner.failure() : "ok";
  }
};

TEST_F(PlaythroughTest, TapsThroughTheInputAndWaitsForWhatTheScreenShows) {
  // The button rewrites the label that said "Ready", so finding "Done" and no longer finding
  // "Ready" together show that the tap reached it once.
  EXPECT_EQ(Play(json::parse(R"({"steps": [
      {"do": "assertText", "text": "Ready"},
      {"do": "tap", "control": "Go"},
      {"do": "waitForText", "text": "Done", "timeout": 1},
      {"do": "assertNoText", "text": "Ready"},
      {"do": "assertShown", "object": "Go"},
      {"do": "assertHidden", "object": "Secret"},
      {"do": "wait", "seconds": 0.5}]})")),
            "ok");
  EXPECT_EQ(status->text(), "Done");
}

TEST_F(PlaythroughTest, AFailureNamesTheStepAndWhatWasOnScreen) {
  const std::string failure = Play(json::parse(R"({"steps": [
      {"do": "wait", "seconds": 0.1},
      {"do": "waitForText", "text": "Level Complete", "timeout": 0.5}]})"));
  // Failures while playing count steps from 1, so the wait is step 1 and this is step 2. Parse
  // errors count from 0, as in steps[0].
  EXPECT_NE(failure.find("step 2 (waitForText Level Complete)"), std::string::npos) << failure;
  EXPECT_NE(failure.find("within 0.5 s"), std::string::npos) << failure;
  EXPECT_NE(failure.find("\"Ready\""), std::string::npos) << failure;
}

TEST_F(PlaythroughTest, AHiddenControlCannotBeTapped) {
  const std::string failure = Play(json::parse(R"({"steps": [{"do": "tap", "control": "Secret"}]})"));
  EXPECT_NE(failure.find("step 1 (tap Secret): the control is not on screen"), std::string::npos) << failure;
  // Nothing has been activated for typing, so the step must fail rather than drop its characters.
  const std::string typing = Play(json::parse(R"({"steps": [{"do": "type", "text": "1234"}]})"));
  EXPECT_NE(typing.find("no text field has the keyboard"), std::string::npos) << typing;
}

TEST_F(PlaythroughTest, WalkingWithoutAPlayerFailsClearly) {
  const std::string failure = Play(json::parse(R"({"steps": [{"do": "walkTo", "point": [1, 0, 1], "timeout": 1}]})"));
  EXPECT_NE(failure.find("no player character"), std::string::npos) << failure;
}

TEST_F(PlaythroughTest, ReadsACodeOffTheScreenAndTypesIt) {
  status->SetText("Your Pin is 4721");
  auto& field = engine::ui::CreateUiObject(*tw->Find("Canvas"), "Entry");
  field.GetComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0}, {300, 60}, {0, 60});
  auto& entry = field.AddComponent<engine::ui::InputField>();
  // Typing goes to the field that has the keyboard, so it is given that before the script starts.
  entry.ActivateInputField();
  EXPECT_EQ(Play(json::parse(R"({"steps": [
      {"do": "read", "text": "Pin is {}", "as": "pin"},
      {"do": "read", "text": "Your {} is", "as": "what"},
      {"do": "type", "text": "{pin}-{what}-{pin}"}]})")),
            "ok");
  // Against "Your Pin is 4721" the first pattern stores 4721 as pin and the second stores Pin as
  // what. The typed text then puts each in its place, pin twice.
  EXPECT_EQ(entry.text(), "4721-Pin-4721");
  const std::string failure = Play(json::parse(R"({"steps": [{"do": "read", "text": "PIN: {}", "as": "pin"}]})"));
  EXPECT_NE(failure.find("step 1 (read PIN: {}): nothing on screen reads like that"), std::string::npos) << failure;
}

// Records where the first touch of a frame went down.
struct TouchRecorder : engine::Component {
  SNEAK_COMPONENT(TouchRecorder)
  std::vector<engine::Vec2> began;
  void Update() override {
    const auto& input = engine::InputSystem::Of(world());
    // Counting only the frame where the touch begins gives one entry per tap, however long the
    // finger stays down. The count is checked before touch 0 is read.
    if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
      began.push_back(input.GetTouch(0).position);
  }
};

TEST_F(PlaythroughTest, TapsAWorldObjectWhereTheCameraShowsIt) {
  auto& eye = tw->CreateObject("Eye");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  auto& wheel = tw->CreateObject("Wheel");
  // The camera stays at the origin looking along positive z, so this object is in front of it, off
  // centre, and the one at z -4 is behind.
  wheel.transform().SetPosition({0.5f, -0.3f, 4});
  auto& behind = tw->CreateObject("Behind");
  behind.transform().SetPosition({0, 0, -4});
  auto& recorder = tw->CreateObject("Recorder").AddComponent<TouchRecorder>();

  EXPECT_EQ(Play(json::parse(R"({"steps": [{"do": "tapObject", "object": "Wheel"}]})")), "ok");
  // The expected point comes from the camera itself, so the test holds for any screen size.
  const engine::Vec3 expected =
      camera.WorldToScreenPoint(wheel.transform().position(), engine::ui::Screen::Of(tw.world()).size());
  ASSERT_EQ(recorder.began.size(), 1u);
  EXPECT_NEAR(recorder.began[0].x, expected.x, 0.5f);
  EXPECT_NEAR(recorder.began[0].y, expected.y, 0.5f);

  const std::string failure = Play(json::parse(R"({"steps": [{"do": "tapObject", "object": "Behind"}]})"));
  EXPECT_NE(failure.find("step 1 (tapObject Behind): the object is not in view"), std::string::npos) << failure;
  // Still one touch: the failed step must not have tapped anywhere.
  EXPECT_EQ(recorder.began.size(), 1u);
}

// The view turns to objects all round the child, also straight behind the camera, and ends with the object
// in the middle of the screen.
TEST_F(PlaythroughTest, LooksAtObjectsAllRoundTheChild) {
  engine::platform::PlayerControls::Install(tw.world());
  auto& child = tw->CreateObject("Child");
  auto& eye = tw->CreateObject("Eye");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  eye.AddComponent<engine::ThirdPersonCamera>().target = engine::Ref<engine::SceneObject>(&child);
  // The order matters, as each look starts from where the last one ended. Seen from the child,
  // Ahead lies about 9 degrees to the right and Behind about 178, so the second look turns nearly
  // half round.
  const std::vector<std::pair<std::string, engine::Vec3>> marks = {
      {"Ahead", {1, 1, 6}},           {"Behind", {0.2f, 1, -6}}, {"Left", {-6, 0.5f, 0}},
      {"BehindRight", {4, 1.5f, -5}}, {"Right", {6, 1, 0.5f}},   {"AheadAgain", {-0.5f, 1, 6}}};
  for (const auto& [name, at] : marks) tw->CreateObject(name).transform().SetPosition(at);
  for (const auto& [name, at] : marks) {
    SCOPED_TRACE(name);
    // nlohmann reads the inner list of pairs as an object, and the braces around it keep "steps" a
    // list with one entry.
    EXPECT_EQ(Play(json{{"steps", {{{"do", "lookAt"}, {"object", name}, {"timeout", 8}}}}}), "ok");
    const engine::Vec2 screen = engine::ui::Screen::Of(tw.world()).size();
    const engine::Vec3 p = camera.WorldToScreenPoint(at, screen);
    // A point behind the camera can also project to the middle of the screen, so its depth is
    // checked as well.
    EXPECT_GT(p.z, 0);
    // The allowed miss is a tenth of the screen's height, for example 72 pixels on a screen 720
    // high.
    EXPECT_LT(glm::length(engine::Vec2{p.x, p.y} - screen * 0.5f), 0.1f * screen.y);
  }
}

TEST(PlaythroughParse, BadScriptsSayWhereAndWhat) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {R"([])", "expected an object"},
      {R"({"steps": 3})", "\"steps\": expected a list"},
      {R"({"steps": [{"wait": 1}]})", "steps[0]: expected an object with \"do\""},
      {R"({"steps": [{"do": "dance"}]})", "steps[0].do: unknown action \"dance\""},
      {R"({"steps": [{"do": "wait"}]})", "steps[0]: wait needs \"seconds\""},
      {R"({"steps": [{"do": "wait", "seconds": 1}, {"do": "wait", "seconds": -1}]})", "steps[1].seconds"},
      {R"({"steps": [{"do": "press", "key": "hyperdrive"}]})", "steps[0].key: expected a key name"},
      {R"({"steps": [{"do": "walkTo", "point": [1, 2]}]})", "steps[0].point: expected a point"},
      {R"({"scene": 5, "steps": []})", "\"scene\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Playthrough::Parse(json::parse(c.script), &error)) << c.script;
    // Only a part of the message is compared, enough to fix the place or the reason.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " -> " << error;
  }
}

TEST(PlaythroughParse, TheShippedPlaythroughsAreValid) {
  // The scripts are loaded and parsed, not played. EXPECT lets the loop go on, so one bad script
  // does not hide another.
  for (const char* name : {"Demo", "house-finish", "house-wrong-password", "house-wrong-pin", "house-recorder-empty",
                           "house-chains-no-pliers"}) {
    std::string error;
    EXPECT_TRUE(Playthrough::Load(std::string(SNEAK_CONTENT_DIR) + "/playthroughs/" + name + ".json", &error)) << error;
  }
}

}  // namespace
