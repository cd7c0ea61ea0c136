/*
 * Runs the game's ads through one surviving instance: it initialises the ad network, loads and
 * shows the ads, pays out rewards and reports revenue. `Awake` settles which instance stays and
 * completes the ids; `initialize` then starts the network, whose initialised event sets
 * `InitSucceded`, loads the first full-screen ads and adds the listeners. Showing a banner or an
 * ad does nothing before that. Two flags carry state between callbacks: `isRewarded` passes a
 * reward from the network's event to `Update`, and `AdShown` tells `OnApplicationPause` that the
 * player is coming back from an ad.
 */
#include "game/services/AdsManagerWrapper.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Secrets.h"
#include "engine/sdk/UtcClock.h"
#include "game/services/RemoteConfigHandler.h"

using engine::sdk::AdFormat;
using engine::sdk::AdInfo;
using engine::sdk::AdPosition;

engine::sdk::AdNetwork& AdsManagerWrapper::network() const { return world().GetSystem<engine::sdk::AdNetwork>(); }

void AdsManagerWrapper::Awake() {
  // A later copy, such as one in a newly loaded scene, removes its own object and returns before
  // touching anything else, so the first instance keeps its listeners and state.
  if (Instance && Instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().DontDestroyOnLoad(gameObject());
  TakeMissingIdsFromSettings();
}

// A value set in the scene wins, and the settings fill the empty ones. Every id is registered with
// Secrets wherever it came from, which has to happen before a text containing one is logged.
void AdsManagerWrapper::TakeMissingIdsFromSettings() {
  const engine::sdk::AdUnitSettings& units = network().unitSettings();
  auto fill = [](std::string& field, const std::string& fromSettings) {
    if (field.empty()) field = fromSettings;
    engine::sdk::Secrets::Register(field);
  };
  fill(SdkKey, units.sdkKey);
  fill(InterID, units.interstitialId);
  fill(RewardedID, units.rewardedId);
  fill(BannerID, units.bannerId);
  fill(RectBannerID, units.mrecId);
  fill(AppOpenID, units.appOpenId);
  if (TestDevices.empty()) TestDevices = units.testDevices;
  for (const std::string& id : TestDevices) engine::sdk::Secrets::Register(id);
}

void AdsManagerWrapper::Log(std::string_view text) {
  engine::Log::Info("{}", engine::sdk::Secrets::Redact(text));
  if (log_) log_->SetText(std::string(text));
}

// ---- initialisation ----

void AdsManagerWrapper::initialize(bool /*agree*/) {
  engine::sdk::AdNetwork& ads = network();
  ads.SetHasUserConsent(true);
  Log("InitCalled");
  // Once, however often we are asked: a second handler would double every callback (and every impression).
  if (!initListening_) {
    initListening_ = true;
    // The listener holds a Ref and tests it, so an event that arrives after this component is gone
    // does nothing.
    engine::Ref<AdsManagerWrapper> self = this;
    ads.OnSdkInitialized.AddListener([self] {
      if (self) self->OnSdkInitialized();
    });
  }
  // The listener, the key and the test devices are all in place before the start call, so the
  // network starts with them and even an immediate initialised event is heard.
  ads.SetSdkKey(SdkKey);
  ads.SetTestDeviceAdvertisingIdentifiers(TestDevices);
  ads.InitializeSdk();
}

void AdsManagerWrapper::OnSdkInitialized() {
  // A repeated initialised event must stop here: going on would add the listeners below again, and
  // each closed ad would then load twice and each payment be logged twice.
  if (InitSucceded) return;
  InitSucceded = true;
  Log("InitSuccess");
  engine::sdk::AdNetwork& ads = network();
  ads.LoadInterstitial(InterID);
  ads.LoadRewardedAd(RewardedID);
  ads.LoadAppOpenAd(AppOpenID);

  engine::Ref<AdsManagerWrapper> self = this;
  // Closing an ad requests the next one, so that it can be ready by the time it is wanted.
  // App-open ads have no such listener, because `ShowAppOpen` requests the next one itself.
  ads.Events(AdFormat::Interstitial).hidden.AddListener([self](const AdInfo&) {
    if (self) self->network().LoadInterstitial(self->InterID);
  });
  ads.Events(AdFormat::Rewarded).hidden.AddListener([self](const AdInfo&) {
    if (self) self->network().LoadRewardedAd(self->RewardedID);
  });
  for (AdFormat format :
       {AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::AppOpen}) {
    ads.Events(format).revenuePaid.AddListener([self](const AdInfo& info) {
      if (self) self->OnAdRevenuePaidEvent(info);
    });
  }
}

void AdsManagerWrapper::OnAdRevenuePaidEvent(const AdInfo& info) {
  // Logging is a side job of the ad callback, so a standard exception from it ends here as an
  // error line and does not travel back into the network's event.
  try {
    world().GetSystem<engine::sdk::Analytics>().LogEvent("ad_impression", {{"ad_platform", network().networkName()},
                                                                           {"ad_source", info.networkName},
                                                                           {"ad_unit_name", info.adUnitIdentifier},
                                                                           {"ad_format", info.adFormat},
                                                                           {"value", info.revenue},
                                                                           {"currency", "USD"}});
  } catch (const std::exception& error) {
    engine::Log::Error("ad_impression could not be logged: {}", error.what());
  }
}

// ---- banners ----

void AdsManagerWrapper::ShowBanner(AdPosition pos) {
  if (!InitSucceded) return;
  engine::sdk::AdNetwork& ads = network();
  ads.CreateBanner(BannerID, pos);
  ads.SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
  ads.ShowBanner(BannerID);
}

// The form for scene events, which takes no position: the remote setting decides whether the
// banner appears, while the overload with a position skips that setting.
void AdsManagerWrapper::ShowBanner() {
  if (RemoteConfigHandler::GetBool("Max_Small_Banner_AD")) ShowBanner(AdPosition::TopCenter);
}

void AdsManagerWrapper::HideBanner() {
  if (InitSucceded) network().HideBanner(BannerID);
}

void AdsManagerWrapper::ShowRectBanner(AdPosition pos) {
  if (!InitSucceded) return;
  network().CreateMRec(RectBannerID, pos);
  network().ShowMRec(RectBannerID);
}

// Like the small banner, but under its own remote setting and at the bottom left.
void AdsManagerWrapper::ShowRectBanner() {
  if (RemoteConfigHandler::GetBool("Max_Big_Banner_AD")) ShowRectBanner(AdPosition::BottomLeft);
}

void AdsManagerWrapper::HideRectBanner() {
  if (InitSucceded) network().HideMRec(RectBannerID);
}

// ---- full-screen ads ----

void AdsManagerWrapper::ShowFullscreen(AdFormat format, const std::string& id) {
  // While another ad is up this one cannot show, and no pause-and-return would come to clear the flag.
  if (!network().overlay()) AdShown = true;
  // The flag above is set before the ad opens, so it is already there when the ad's pause and
  // return reach `OnApplicationPause`.
  network().ShowAd(format, id);
}

void AdsManagerWrapper::ShowInterstitial() {
  if (!InitSucceded) return;
  // Requesting a missing ad before the countdown gives it those seconds to arrive.
  if (!network().IsInterstitialReady(InterID)) network().LoadInterstitial(InterID);
  StartRoutine(ShowAdCountdown());
}

// In real time, so that it runs while the game is paused.
engine::Routine AdsManagerWrapper::ShowAdCountdown() {
  if (adsTimer) adsTimer->SetActive(true);
  // Shows 4, 3, 2 and 1 for 0.6 s each, so the ad comes after about 2.4 s.
  int counter = 4;
  do {
    if (adsTimerTxt) adsTimerTxt->SetText("Showing ad in " + std::to_string(counter));
    co_await engine::WaitForSecondsRealtime{0.6f};
    --counter;
  } while (counter > 0);
  // Asked again because the ad may have loaded during the countdown. If it has not, the player
  // gets no ad this time and another load is requested.
  if (network().IsInterstitialReady(InterID)) {
    ShowFullscreen(AdFormat::Interstitial, InterID);
  } else {
    network().LoadInterstitial(InterID);
  }
  if (adsTimer) adsTimer->SetActive(false);
}

// The action is kept when an ad is ready to show, and runs after the network reports the reward,
// not when the ad opens. With no ad ready, the action is dropped, a load is requested and the
// panel tells the player. The reward listener is added once, on the first call, so that later
// calls do not multiply it.
void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> action) {
  if (!InitSucceded) return;
  if (!rewardSubscribed_) {
    rewardSubscribed_ = true;
    engine::Ref<AdsManagerWrapper> self = this;
    network().Events(AdFormat::Rewarded).receivedReward.AddListener([self](const AdInfo&) {
      if (self) self->OnRewardedAdReceivedRewardEvent();
    });
  }
  if (network().IsRewardedAdReady(RewardedID)) {
    RewardHandle = std::move(action);
    ShowFullscreen(AdFormat::Rewarded, RewardedID);
  } else {
    network().LoadRewardedAd(RewardedID);
    if (AdNotAvailablePanel) AdNotAvailablePanel->SetActive(true);
  }
}

// Just leaves a mark for `Update`, which runs the action from the game's own frame instead of from
// inside the network's callback. Several reports before that frame count as one reward.
void AdsManagerWrapper::OnRewardedAdReceivedRewardEvent() { isRewarded = true; }

void AdsManagerWrapper::Update() {
  if (!isRewarded) return;
  // Cleared before the action runs, so a reward reported during the action is kept for the next
  // frame.
  isRewarded = false;
  if (RewardHandle) RewardHandle();
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() { return network().IsRewardedAdReady(RewardedID); }

void AdsManagerWrapper::ShowAppOpen() {
  if (!InitSucceded) return;
  if (network().IsAppOpenAdReady(AppOpenID)) ShowFullscreen(AdFormat::AppOpen, AppOpenID);
  // Requested whether or not an ad was shown, so a call that finds none ready prepares for a later
  // one.
  network().LoadAppOpenAd(AppOpenID);
}

// ---- coming back to the game ----

void AdsManagerWrapper::OnApplicationPause(bool pause) {
  // Going to the background needs no action; the rest handles the return.
  if (pause || !Instance) return;
  // A full-screen ad pauses the game as well. The flag is used up by the first return after it, so
  // closing an ad does not bring up an app-open ad straight away.
  if (Instance->AdShown) {
    Instance->AdShown = false;
    return;
  }
  // The delay check comes first and restarts its 30 seconds when it passes, even if the remote
  // setting then turns the ad down.
  if (isDealayCompleteForAds() && RemoteConfigHandler::GetBool("Max_AppOpenAD_Minimize")) ShowAppOpen();
}

// Not a plain query: a passing check also restarts the wait. The first check passes; one 20 s
// later fails and leaves the start time alone; one 31 s after the first passes again. Exactly 30 s
// is not enough.
bool AdsManagerWrapper::isDealayCompleteForAds() {
  const auto now = world().GetSystem<engine::sdk::UtcClock>().Now();
  // The earliest time stands for "never": subtracting it would overflow, and the first check must pass.
  const bool never = Time1ForAds == std::chrono::system_clock::time_point::min();
  const double seconds = never ? 1e300 : std::chrono::duration<double>(now - Time1ForAds).count();
  if (seconds > 30) setTime1ForAds();
  return seconds > 30;
}

void AdsManagerWrapper::setTime1ForAds() { Time1ForAds = world().GetSystem<engine::sdk::UtcClock>().Now(); }

// Nothing to ask yet: the house-mode HUD calls it when a level ends.
void AdsManagerWrapper::RateUSINAPP() {}

#include "engine/content/Reflect.h"

// The ids are best left empty in scenes: they then come from the settings file.
SNEAK_REFLECT(AdsManagerWrapper, [](auto& r) {
  r.Field("SdkKey", &AdsManagerWrapper::SdkKey);
  r.Field("InterID", &AdsManagerWrapper::InterID);
  r.Field("RewardedID", &AdsManagerWrapper::RewardedID);
  r.Field("BannerID", &AdsManagerWrapper::BannerID);
  r.Field("RectBannerID", &AdsManagerWrapper::RectBannerID);
  r.Field("AppOpenID", &AdsManagerWrapper::AppOpenID);
  r.Field("TestDevices", &AdsManagerWrapper::TestDevices);
  r.Field("log_", &AdsManagerWrapper::log_);
  r.Field("AdNotAvailablePanel", &AdsManagerWrapper::AdNotAvailablePanel);
  r.Field("adsTimer", &AdsManagerWrapper::adsTimer);
  r.Field("adsTimerTxt", &AdsManagerWrapper::adsTimerTxt);
  r.Method("initialize", &AdsManagerWrapper::initialize);
  // `ShowBanner` has two overloads, so the cast is needed to pick the one without parameters.
  r.Method("ShowBanner", static_cast<void (AdsManagerWrapper::*)()>(&AdsManagerWrapper::ShowBanner));
  r.Method("HideBanner", &AdsManagerWrapper::HideBanner);
  r.Method("ShowRectBanner", static_cast<void (AdsManagerWrapper::*)()>(&AdsManagerWrapper::ShowRectBanner));
  r.Method("HideRectBanner", &AdsManagerWrapper::HideRectBanner);
  r.Method("ShowInterstitial", &AdsManagerWrapper::ShowInterstitial);
  r.Method("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen);
  r.Method("RateUSINAPP", &AdsManagerWrapper::RateUSINAPP);
});
