/*
 * Runs the in-game screen: interaction controls, cash labels, ad timer, pause and end panels, run
 * switch and pizza countdown. Awake records the component in Instance, which the static helpers
 * test before use and which is cleared on disable or destroy. Update refreshes the cash and steps
 * the ad timer while AdtimerIsRunning is set; Start and ClosePause set that flag, OpenPause clears
 * it. The pause, end and scene-change handlers make their ad and analytics calls only when an ads
 * manager exists, then go on to their panel or scene load either way.
 */
#include "game/core/UIHandler.h"

#include <charconv>
#include <cmath>

#include "engine/content/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/PunishmentHandler.h"
#include "game/audio/SoundManager.h"
#include "game/core/LoadingScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SharedPref.h"
#include "game/interaction/RaycastHandler.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RemoteConfigHandler.h"

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
}

// ---- static access ----

engine::ui::Button* UIHandler::InteractHandBtn() { return Instance ? Instance->interactHandBtn.Get() : nullptr; }

engine::SceneObject* UIHandler::InteractHandObj() {
  engine::ui::Button* button = InteractHandBtn();
  return button ? &button->gameObject() : nullptr;
}

engine::ui::Image* UIHandler::CenterDot() { return Instance ? Instance->centerDot.Get() : nullptr; }
engine::ui::CanvasGroup* UIHandler::CFCG() { return Instance ? Instance->cFCG.Get() : nullptr; }

void UIHandler::DisableInteractBtn() {
  if (engine::ui::Button* button = InteractHandBtn()) {
    button->gameObject().SetActive(false);
    // Listeners go with the button, so one added for this object cannot fire when the button is
    // next shown for another.
    button->onClick.RemoveAllListeners();
  }
  if (engine::ui::Image* dot = CenterDot()) dot->color = kWhite;
}

void UIHandler::DisableCFCGInteractable() {
  if (engine::ui::CanvasGroup* group = CFCG()) group->gameObject().SetActive(false);
  // Switched even when no control group is registered, so the caster's state does not depend on
  // the UI being there.
  RaycastHandler::Instance().canRay = false;
}

void UIHandler::EnableCFCGInteractable() {
  if (engine::ui::CanvasGroup* group = CFCG()) group->gameObject().SetActive(true);
  RaycastHandler::Instance().canRay = true;
}

void UIHandler::HideControlsForView() {
  // The caster lets go of the object that opened the view, so that looking at it after the view closes
  // offers the hand button again.
  RaycastHandler::Instance().ForgetInteractable();
  DisableCFCGInteractable();
}
void UIHandler::ShowControlsAfterView() { EnableCFCGInteractable(); }
void UIHandler::HideHandButton() { DisableInteractBtn(); }

// ---- life cycle ----

void UIHandler::Awake() { Instance = this; }

// Clears only its own registration: if another handler has since woken and taken Instance, this
// one leaves it alone. That also makes the second call harmless when a disable is followed by a
// destroy.
void UIHandler::ForgetInstance() {
  if (Instance.Get() == this) Instance.Reset();
}
void UIHandler::OnDisable() { ForgetInstance(); }
void UIHandler::OnDestroy() { ForgetInstance(); }

void UIHandler::Start() {
  // The flag must be set before ShowStealthState, which reads it back for the label and colour.
  PlayerController::SetIsStealth(false);
  ShowStealthState();
  AdtimerIsRunning = true;
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return;
  ads->HideRectBanner();
  ads->ShowBanner();
  if (RemoteConfigHandler::GetBool("ChangeFreeplayAdTimeTo_60Sec")) {
    // Both values change: the countdown already loaded and the period it is reloaded from.
    timeToShowAd = 60;
    tempTtime = 60;
  }
  GameAnalytics::LogEvent("Zem_Pibo_Game_Start");
}

void UIHandler::Update() {
  UpdateCashUI();
  if (AdtimerIsRunning) AdTimerStep();
}

std::string UIHandler::CashText(float coins) {
  // Whole balances read as whole numbers; anything else in the shortest form that reads back the same.
  if (std::isfinite(coins) && coins == std::floor(coins) && std::abs(coins) < 1e7f) {
    return std::to_string(static_cast<long long>(coins));
  }
  // 12.5 becomes "12.5", while a whole 1e7, just past the limit above, becomes "1e+07". The buffer
  // is ample for the shortest form of a float.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, coins);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void UIHandler::UpdateCashUI() {
  // The balance is stored as an integer and read here as a float: the store answers with the same value.
  const std::string text = CashText(engine::Prefs::GetFloat(std::string(SharedPref::Coins), 0.0f));
  for (const auto& label : cashTxt) {
    // Runs every frame, so a label is touched only when its text differs.
    if (label && label->text() != text) label->SetText(text);
  }
}

// Counts down by frame time and acts on the first call that finds nothing left: with 0.01 s
// remaining, a 0.02 s frame leaves -0.01 and the next call asks for the ad. The period restarts
// even when there is no manager or the ad is switched off. tempTtime has to be above zero, or the
// ad branch would run every frame.
void UIHandler::AdTimerStep() {
  if (timeToShowAd > 0) {
    timeToShowAd -= engine::Time::Get().deltaTime();
    return;
  }
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    if (RemoteConfigHandler::GetBool("AdAfterTime")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Game_AdAfterTime");
  }
  timeToShowAd = tempTtime;
}

void UIHandler::PlayClick() { SoundManager::Instance().PlaySound(SoundName::ButtonClick, nullptr); }

// ---- buttons ----

void UIHandler::OpenPause() {
  // With the timer stopped, Update cannot ask for a timed ad while the pause panel is up.
  AdtimerIsRunning = false;
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    if (RemoteConfigHandler::GetBool("Max_PauseButton_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Game_Paused");
  }
  PlayClick();
  if (pausePanel) pausePanel->SetActive(true);
}

void UIHandler::ClosePause() {
  engine::Time::Get().SetTimeScale(1);
  AdtimerIsRunning = true;
  timeToShowAd = tempTtime;  // after a pause the full period starts again
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideRectBanner();
    ads->ShowBanner();
    GameAnalytics::LogEvent("Zem_Pibo_Game_Resume");
  }
  PlayClick();
  if (pausePanel) pausePanel->SetActive(false);
}

void UIHandler::GoToHome() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    if (RemoteConfigHandler::GetBool("Max_HomeButton_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Home");
  }
  PlayClick();
  // Index 2 is the one LoadingScript::Start uses for the main menu; the loader lowers it by one if
  // isaddedanyfirstscene is false. This component hosts the routine, but the final uncovering of
  // the screen is invoked on the loader, which survives the scene change.
  StartRoutine(LoadingScript::Instance().AsynchronousLoad(2));
}

void UIHandler::Restart() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    if (RemoteConfigHandler::GetBool("Max_RestartButton_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Game_Restart");
  }
  PlayClick();
  // The index is fixed, not taken from the current scene, so a change in the build order has to be
  // matched here.
  StartRoutine(LoadingScript::Instance().AsynchronousLoad(5));
}

void UIHandler::PLaySound() { PlayClick(); }

void UIHandler::LevelComplete() {
  levelComplete_ = true;
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    if (RemoteConfigHandler::GetBool("Max_LevelComplete_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Game_Complete");
    ads->RateUSINAPP();
  }
  if (levelCompletePanel) levelCompletePanel->SetActive(true);
}

void UIHandler::LevelFailed() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->HideBanner();
    ads->ShowRectBanner();
    if (RemoteConfigHandler::GetBool("Max_LevelFailed_AD")) ads->ShowInterstitial();
    GameAnalytics::LogEvent("Zem_Pibo_Game_Failed");
    ads->RateUSINAPP();
  }
  if (failReasonText) {
    // caughtByMother is read at this moment, so it has to be set before LevelFailed is called.
    failReasonText->SetText(PunishmentHandler::caughtByMother ? "Caught by the Mother" : "Caught by the Father");
  }
  if (failPanel) failPanel->SetActive(true);
}

void UIHandler::SetMusic(engine::ui::Slider* slider) {
  if (slider) SoundManager::Instance().SetMusicLevel(slider->value());
}

void UIHandler::SetSound(engine::ui::Slider* slider) {
  if (slider) SoundManager::Instance().SetSoundLevel(slider->value());
}

// Bound for scenes under the name "SetMusic": it finds the Slider on the object it is given, and a
// null object or one without a Slider ends as a null that SetMusic ignores.
void UIHandler::SetMusicFrom(engine::SceneObject* sliderObject) {
  SetMusic(sliderObject ? sliderObject->GetComponent<engine::ui::Slider>() : nullptr);
}

void UIHandler::SetSoundFrom(engine::SceneObject* sliderObject) {
  SetSound(sliderObject ? sliderObject->GetComponent<engine::ui::Slider>() : nullptr);
}

void UIHandler::SetStealthMode() {
  PlayerController::SetIsStealth(!PlayerController::IsStealth());
  ShowStealthState();
}

void UIHandler::ShowStealthState() {
  const bool running = PlayerController::IsStealth();
  if (stealthText) stealthText->SetText(running ? "Run: on" : "Run: off");
  if (stealthImage) {
    stealthImage->color = running ? engine::Color{0.95f, 0.55f, 0.15f, 0.95f} : engine::Color{0.3f, 0.3f, 0.5f, 0.9f};
  }
}

// ---- the pizza ----

void UIHandler::StartPizzaTimer() {
  // The timer object doubles as the busy flag: PizzaTimer shows it at its start and hides it at
  // its end, after which a new countdown can begin.
  if (pizzaTimerObj && pizzaTimerObj->activeSelf()) return;  // a countdown is already showing
  StartRoutine(PizzaTimer());
}

// Gives the controls back, counts down, then sends the father. With pizzaTime 3 the label reads 3,
// 2 and 1 for a second each, then the arrival text for three seconds, so GetPizza comes about six
// seconds after the start. A pizzaTime of zero or less goes straight to the arrival text.
engine::Routine UIHandler::PizzaTimer() {
  EnableCFCGInteractable();
  if (pizzaTimerObj) pizzaTimerObj->SetActive(true);
  for (int n = pizzaTime; n > 0; --n) {
    if (pizzaTimerTxt) pizzaTimerTxt->SetText("Pizza arriving in " + std::to_string(n));
    co_await engine::WaitForSeconds{1};
  }
  if (pizzaTimerTxt) pizzaTimerTxt->SetText("Pizza Has Arrived!");
  co_await engine::WaitForSeconds{3};
  FatherHandler& father = FatherHandler::Instance();
  // Tested after the waits, not before, because he may have set off while the countdown ran.
  if (!father.isGoingforPizza) father.GetPizza();
  if (pizzaTimerObj) pizzaTimerObj->SetActive(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(UIHandler, [](auto& r) {
  r.Field("interactHandBtn", &UIHandler::interactHandBtn);
  r.Field("centerDot", &UIHandler::centerDot);
  r.Field("cFCG", &UIHandler::cFCG);
  r.Field("cashTxt", &UIHandler::cashTxt);
  r.Field("levelCompletePanel", &UIHandler::levelCompletePanel);
  r.Field("pausePanel", &UIHandler::pausePanel);
  r.Field("failPanel", &UIHandler::failPanel);
  r.Field("pizzaTimerObj", &UIHandler::pizzaTimerObj);
  r.Field("pizzaTimerTxt", &UIHandler::pizzaTimerTxt);
  r.Field("pizzaTime", &UIHandler::pizzaTime);
  r.Field("stealthText", &UIHandler::stealthText);
  r.Field("failReasonText", &UIHandler::failReasonText);
  r.Field("stealthImage", &UIHandler::stealthImage);
  r.Field("timeToShowAd", &UIHandler::timeToShowAd);
  r.Field("tempTtime", &UIHandler::tempTtime);
  r.Method("OpenPause", &UIHandler::OpenPause);
  r.Method("ClosePause", &UIHandler::ClosePause);
  r.Method("GoToHome", &UIHandler::GoToHome);
  r.Method("Restart", &UIHandler::Restart);
  r.Method("PLaySound", &UIHandler::PLaySound);
  r.Method("LevelComplete", &UIHandler::LevelComplete);
  r.Method("LevelFailed", &UIHandler::LevelFailed);
  r.Method("SetMusic", &UIHandler::SetMusicFrom);
  r.Method("SetSound", &UIHandler::SetSoundFrom);
  r.Method("SetStealthMode", &UIHandler::SetStealthMode);
  r.Method("StartPizzaTimer", &UIHandler::StartPizzaTimer);
  // The scene names differ from the methods behind them: this one runs HideControlsForView, which
  // also makes the caster forget its object, a step the static DisableCFCGInteractable leaves out.
  // Renaming a string here would break scene events that use it.
  r.Method("DisableCFCGInteractable", &UIHandler::HideControlsForView);
  r.Method("EnableCFCGInteractable", &UIHandler::ShowControlsAfterView);
  r.Method("DisableInteractBtn", &UIHandler::HideHandButton);
});
