// The timed loading screens of the secondary menus and the fading loading image.

#include <gtest/gtest.h>

#include "engine/content/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/boot/LoadingSce.h"
#include "game/boot/LoadingScriptNew.h"
#include "game/boot/loadingHandler.h"
#include "game/core/currentSceneChangeDetails.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

TEST(LoadingHandler, OpensTheNamedSceneSixSecondsAfterEachShowing) {
  // Both values are static, so they are set before the scene loads and do not depend on what
  // another test left behind.
  loadingHandler::ShowAppOpenOnceOnly = true;
  currentSceneChangeDetails::sceneName = "GamePlay 3-New";
  TestWorld w;
  w.AddScene("Loading", [](Scene& s) { s.CreateObject("Screen").AddComponent<loadingHandler>(); });
  w.AddScene("GamePlay 3-New", [](Scene&) {});
  w.LoadNow("Loading");
  w.Step();
  EXPECT_FALSE(loadingHandler::ShowAppOpenOnceOnly);
  SceneObject& screen = w->FindObjectOfType<loadingHandler>()->gameObject();
  // Four seconds on each side of the hiding make eight in all, yet the scene must not change. The
  // last 2.1 s bring the second showing to 6.1 s, just past its limit.
  w.RunFor(4);
  screen.SetActive(false);  // hidden and shown again: a fresh timer
  screen.SetActive(true);
  w.RunFor(4);
  EXPECT_EQ(w->scenes().activeScene().name(), "Loading");
  w.RunFor(2.1);
  EXPECT_EQ(w->scenes().activeScene().name(), "GamePlay 3-New");
}

TEST(LoadingSceTest, GoesToTheMenuUntilAnEpisodeStartsThenToTheLevelsCourse) {
  LoadingSce::menuOrGamePlay = true;
  TestWorld w;
  // The wait is cut to one second, so each 1.1 s run below ends just after it.
  w.AddScene("Loading", [](Scene& s) { s.CreateObject("Screen").AddComponent<LoadingSce>().LoadingScreenTime = 1; });
  for (const char* n : {"MainMenu", "GamePlay 3-New", "GamePlay 3- ShoppingMall"}) w.AddScene(n, [](Scene&) {});
  w.LoadNow("Loading");
  w.RunFor(1.1);
  EXPECT_EQ(w->scenes().activeScene().name(), "MainMenu");
  LoadingSce::menuOrGamePlay = false;
  // With the flag off and no level stored, the default course is opened; the stored value 5
  // further down selects the other one.
  w.LoadNow("Loading");  // "Selected_level" absent
  w.RunFor(1.1);
  EXPECT_EQ(w->scenes().activeScene().name(), "GamePlay 3-New");
  Prefs::SetInt("Selected_level", 5);
  w.LoadNow("Loading");
  w.RunFor(1.1);
  EXPECT_EQ(w->scenes().activeScene().name(), "GamePlay 3- ShoppingMall");
  // Puts the static flag back so that a later test does not start in the episode state.
  LoadingSce::menuOrGamePlay = true;
}

TEST(LoadingScriptNewTest, FadesOnlyOnceToldAndKeepsGoingBelowZero) {
  TestWorld w;
  w.AddScene("Loading", [](Scene& s) {
    SceneObject& o = s.CreateObject("Image");
    auto& fade = o.AddComponent<LoadingScriptNew>();
    fade.Loading = &o.AddComponent<ui::Image>();
    fade.Loading->color = {0.2f, 0.4f, 0.6f, 1};
  });
  w.LoadNow("Loading");
  auto& fade = *w->FindObjectOfType<LoadingScriptNew>();
  w.RunFor(1);
  EXPECT_FLOAT_EQ(fade.Loading->color.a, 1);
  // Until this call the alpha holds at 1. Afterwards it drops by about 0.1 a second: 5 s give 0.5,
  // and 7 more give -0.2, as nothing clamps it at zero.
  fade.LoadingTranspaernt();
  w.RunFor(5);
  EXPECT_NEAR(fade.Loading->color.a, 0.5f, 0.01f);
  w.RunFor(7);
  EXPECT_NEAR(fade.Loading->color.a, -0.2f, 0.01f);
  // The fade may change alpha only, so the tint set at the start must survive.
  EXPECT_FLOAT_EQ(fade.Loading->color.r, 0.2f);
  EXPECT_FLOAT_EQ(fade.Loading->color.b, 0.6f);
}

}  // namespace
