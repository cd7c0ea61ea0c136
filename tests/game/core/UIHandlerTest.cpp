/*
 * Runs the house HUD without an ad manager and checks its ad timer, pause panel, coin label, pizza
 * countdown, stealth switch and static instance. Each test builds the HUD through the shared
 * fixture, steps once so that it starts, then advances simulated time and reads the HUD's fields.
 * Objects the HUD works on, such as the player and camera, are created before it.
 */
#include "HouseHudFixture.h"
#include "engine/audio/Footsteps.h"
#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Prefs.h"

namespace {
using namespace engine;
using sneak::test::HouseHudFixture;

using UIHandlerTest = HouseHudFixture;

TEST_F(UIHandlerTest, WithoutAnAdManagerTheTimerStillRestartsItsPeriod) {
  BuildHud();
  w.Step();
  EXPECT_TRUE(hud->AdtimerIsRunning);
  EXPECT_FALSE(PlayerController::IsStealth());
  w.RunFor(89.5);
  EXPECT_GT(hud->timeToShowAd, 0.0f);
  EXPECT_LT(hud->timeToShowAd, 1.0f);
  w.RunFor(1);
  // 90.5 seconds have been run, so about half a second of the new period is used and roughly 89.5
  // remain.
  EXPECT_GT(hud->timeToShowAd, 88.0f);  // expired and restarted
  EXPECT_FALSE(w.log().Contains("Zem_Pibo"));
}

TEST_F(UIHandlerTest, PauseStopsTheAdTimerAndResumeRestartsTheFullPeriod) {
  BuildHud();
  w.Step();
  w.RunFor(60);
  hud->OpenPause();
  EXPECT_TRUE(hud->pausePanel->activeSelf());
  const float left = hud->timeToShowAd;
  w.RunFor(10);
  // Ten more seconds pass with the panel open and the remaining time must not move.
  EXPECT_FLOAT_EQ(hud->timeToShowAd, left);
  w->time().SetTimeScale(0);  // the house's pause panel also stops the world (scene wiring)
  hud->ClosePause();
  EXPECT_EQ(w->time().timeScale(), 1.0f);
  EXPECT_FALSE(hud->pausePanel->activeSelf());
  // Resuming gives back the full 90 seconds, not the 30 or so that were left at the pause.
  EXPECT_FLOAT_EQ(hud->timeToShowAd, 90);
}

TEST_F(UIHandlerTest, CoinLabelShowsTheStoredIntegerBalance) {
  BuildHud();
  Prefs::SetInt("Coins", 1200);
  w.Step();
  EXPECT_EQ(hud->cashTxt[0]->text(), "1200");
  // The revision changes when the label is written, so it reveals a rewrite that comparing the
  // text would miss.
  const uint64_t revision = hud->cashTxt[0]->revision();
  w.StepFrames(5);
  EXPECT_EQ(hud->cashTxt[0]->revision(), revision);  // unchanged balance, no rewrite
  EXPECT_EQ(UIHandler::CashText(12.5f), "12.5");
  EXPECT_EQ(UIHandler::CashText(0), "0");
}

TEST_F(UIHandlerTest, PizzaCountdownSendsTheFatherOnceAndCannotStartTwice) {
  BuildHud();
  w.Step();
  hud->StartPizzaTimer();
  EXPECT_EQ(hud->pizzaTimerTxt->text(), "Pizza arriving in 20");
  w.RunFor(0.5);
  hud->StartPizzaTimer();  // already showing: nothing
  // This is 19.4 seconds after the first start, so 1 is showing. Had the second call restarted the
  // count, only 18.9 seconds would have passed and the label would read 2.
  w.RunFor(18.9);
  EXPECT_EQ(hud->pizzaTimerTxt->text(), "Pizza arriving in 1");
  w.RunFor(1);
  EXPECT_EQ(hud->pizzaTimerTxt->text(), "Pizza Has Arrived!");
  EXPECT_FALSE(FatherHandler::Instance().isGoingforPizza);
  // The arrival text stays up for about three seconds after the count ends at 20, and only then is
  // the father sent.
  w.RunFor(3.1);
  EXPECT_TRUE(FatherHandler::Instance().isGoingforPizza);
  EXPECT_FALSE(hud->pizzaTimerObj->activeSelf());
  EXPECT_EQ(w.log().Count("Father is Going for pizza"), 1u);

  hud->StartPizzaTimer();  // a new countdown after the last one ended
  // Stops at 22.5 seconds, before the send at about 23, so the flag set next is in place when the
  // countdown ends.
  w.RunFor(22.5);
  FatherHandler::Instance().isGoingforPizza = true;  // still on his way when it ends: not sent a second time
  w.RunFor(1);
  EXPECT_EQ(w.log().Count("Father is Going for pizza"), 1u);
  EXPECT_FALSE(hud->pizzaTimerObj->activeSelf());
}

TEST_F(UIHandlerTest, StealthSwitchAppliesToCameraFootstepsAndSpeed) {
  SceneObject& player = w->CreateObject("Player");
  auto& controller = player.AddComponent<CharacterController>();
  auto& steps = player.AddComponent<Footsteps>();
  auto& pc = player.AddComponent<PlayerController>();
  auto& camera = w->CreateObject("Camera").AddComponent<ThirdPersonCamera>();
  pc.controller = &controller;
  pc.footsteps = &steps;
  pc.thirdPersonCamera = &camera;
  BuildHud();
  w.Step();
  const struct {
    bool stealth;
    float height, volume, speed;
  } expected[] = {{false, 1.0f, 0.2f, 1.3f}, {true, 1.6f, 1.0f, 2.6f}, {false, 1.0f, 0.2f, 1.3f}};
  // Each row is checked before the switch is flipped, so the rows follow the sequence off, on,
  // off. The third row shows that switching back restores the first values.
  for (const auto& e : expected) {
    EXPECT_EQ(PlayerController::IsStealth(), e.stealth);
    EXPECT_FLOAT_EQ(camera.cameraStateList->states[0].height, e.height);
    EXPECT_FLOAT_EQ(steps.volume, e.volume);
    EXPECT_FLOAT_EQ(controller.runningSpeed, e.speed);
    hud->SetStealthMode();
  }
}

TEST_F(UIHandlerTest, InstanceIsClearedWhenTheHudGoes) {
  BuildHud();
  EXPECT_EQ(UIHandler::Instance.Get(), hud);
  // Disabling the component is enough to clear the record; the object itself still exists.
  hud->SetEnabled(false);
  EXPECT_FALSE(UIHandler::Instance);
  UIHandler::DisableInteractBtn();  // no HUD: the static helpers do nothing
  EXPECT_EQ(UIHandler::CenterDot(), nullptr);
}

}  // namespace
