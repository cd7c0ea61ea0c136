#include <gtest/gtest.h>

#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Settings.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerControls.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

// One finger dragged over the game from one side of the screen to the other turns the view about half round,
// at any window width; the setting "lookDegreesPerScreenWidth" changes how far.
TEST(PlayerControlsLook, ADragAcrossTheScreenTurnsHalfRound) {
  struct Case {
    int width;
    const char* setting;
    float degrees;
  };
  for (const Case c : {Case{1280, nullptr, 180}, Case{800, nullptr, 180}, Case{1920, "90", 90}}) {
    SCOPED_TRACE(c.width);
    engine::content::Settings::Get().Clear();
    if (c.setting) engine::content::Settings::Get().Set("lookDegreesPerScreenWidth", c.setting);
    sneak::test::TestWorld tw;
    engine::ui::Screen::Of(tw.world()).SetSize(c.width, c.width * 9 / 16);
    engine::platform::PlayerControls::Install(tw.world());
    auto& camera = tw->CreateObject("Eye").AddComponent<engine::ThirdPersonCamera>();
    camera.target = engine::Ref<engine::SceneObject>(&tw->CreateObject("Child"));
    tw.Step();
    const float before = camera.horizontalLook();
    engine::InputSystem& input = engine::InputSystem::Of(tw.world());
    const float y = c.width * 0.25f;
    input.TouchBegin(1, {0, y});
    tw.Step();
    for (int i = 1; i <= 40; ++i) {
      input.TouchMove(1, {c.width * i / 40.0f, y});
      tw.Step();
    }
    input.TouchEnd(1, {static_cast<float>(c.width), y});
    tw.StepFrames(2);
    EXPECT_NEAR(camera.horizontalLook() - before, c.degrees, c.degrees * 0.05f);
  }
  engine::content::Settings::Get().Clear();
}

}  // namespace
