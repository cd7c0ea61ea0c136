#include "game/core/LoadingScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RemoteConfigHandler.h"

void LoadingScript::Start() {
  // A loader made on demand (a house opened on its own, whose restart asks for one) is started by that very
  // request: bringing up the main menu as well would race it, and the later of the two loads would win.
  if (loadsBegun_ == 0) StartRoutine(AsynchronousLoad(2));
  if (!OnceOnly) return;
  OnceOnly = false;
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    if (RemoteConfigHandler::GetBool("Max_FirstTime_AppOpen")) ads->ShowAppOpen();
  }
}

void LoadingScript::loadscene(int index) { StartRoutine(AsynchronousLoad(index)); }

void LoadingScript::ShowPanel(bool shown) {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
  }
}

engine::Routine LoadingScript::AsynchronousLoad(int scene) {
  // The routine may be hosted by a HUD; the loader itself lives for the whole run, but check it anyway.
  engine::Ref<LoadingScript> self(this);
  engine::Time& time = engine::Time::Get();
  ++loadsBegun_;
  if (!isaddedanyfirstscene) scene -= 1;

  if (loadingFill) loadingFill->SetFillAmount(0);
  time.SetTimeScale(1);
  ShowPanel(true);

  auto load = world().scenes().LoadSceneAsync(scene);
  if (load->failed()) {
    // Nothing to go to: uncover the screen and stay where we are rather than hide the game for good.
    engine::Log::Error("The loader was asked for build index {}, which names no scene", scene);
    Test();
    co_return;
  }
  load->allowSceneActivation = false;

  co_await engine::WaitForSecondsRealtime{0.6f};
  if (!self) co_return;
  time.SetTimeScale(1);
  // A step that adds nothing would never fill the bar: such a bar counts as full.
  while (loadingFill && addition > 0 && loadingFill->fillAmount() < 1) {
    loadingFill->SetFillAmount(loadingFill->fillAmount() + addition);
    // The number under the bar is how full the bar is (a count of steps would read 51 % on a full bar of
    // fifty steps).
    if (loadingProgress) loadingProgress->SetText(PercentText(loadingFill->fillAmount()));
    co_await engine::WaitForSecondsRealtime{wait};
    if (!self) co_return;
    time.SetTimeScale(1);
  }
  engine::WaitUntil loaded{[load] { return load->progress() >= 0.9f || load->failed(); }};
  co_await loaded;
  if (!self) co_return;
  time.SetTimeScale(1);
  load->allowSceneActivation = true;
  Invoke("Test", 1.0f, [this] { Test(); });
  time.SetTimeScale(1);
}

std::string LoadingScript::PercentText(float fill) {
  const int percent = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100));
  return std::to_string(percent) + " %";
}

void LoadingScript::Test() {
  engine::Time::Get().SetTimeScale(1);
  if (loadingProgress) loadingProgress->SetText("0 %");
  if (loadingFill) {
    loadingFill->SetFillAmount(0);
    engine::Log::Info("{}", loadingFill->fillAmount());
  }
  ShowPanel(false);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(LoadingScript, [](auto& r) {
  r.Field("loadingFill", &LoadingScript::loadingFill);
  r.Field("loadingProgress", &LoadingScript::loadingProgress);
  // The bar fills by `addition` every `wait` real seconds: at least 0.005 a step and at most a quarter of a
  // second between steps keep the longest bar under a minute (200 steps of 0.25 s).
  r.Field("addition", &LoadingScript::addition, engine::content::Range{0.005, 1});
  r.Field("wait", &LoadingScript::wait, engine::content::Range{0, 0.25});
  r.Field("isaddedanyfirstscene", &LoadingScript::isaddedanyfirstscene);
  r.Method("loadscene", &LoadingScript::loadscene);
  r.Method("Test", &LoadingScript::Test);
});
