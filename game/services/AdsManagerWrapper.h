#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Text.h"

// The one place the game talks to the ad network. Persistent: the first manager to wake keeps itself for the
// whole run, later copies remove themselves. Callers check that `Instance` exists before asking for an ad
// (and before logging their analytics event).
//
// The SDK key and the unit ids are never written in code: the scene may set them, and whatever it leaves
// empty is taken from the settings file (the ad network's unit settings) when the manager wakes.
class AdsManagerWrapper final : public engine::Component {
  SNEAK_COMPONENT(AdsManagerWrapper)
 public:
  std::string SdkKey;
  std::string InterID;
  std::string RewardedID;
  std::string BannerID;
  std::string RectBannerID;
  std::string AppOpenID;
  std::vector<std::string> TestDevices;
  engine::Ref<engine::ui::Text> log_;
  std::function<void()> RewardHandle;
  bool isRewarded = false;
  engine::Ref<engine::SceneObject> AdNotAvailablePanel;
  engine::Ref<engine::SceneObject> adsTimer;
  engine::Ref<engine::ui::Text> adsTimerTxt;
  bool InitSucceded = false;
  // Set when we put a full-screen ad on screen. Showing one sends the app to the background and back (as on a
  // phone), and that return must not be taken for the player coming back: it clears the flag instead of
  // stacking an app-open ad on top of the ad that just closed.
  bool AdShown = false;

  static inline engine::Ref<AdsManagerWrapper> Instance;
  // When the last app-open delay check passed; the earliest time at start, so the first check passes.
  static inline std::chrono::system_clock::time_point Time1ForAds = std::chrono::system_clock::time_point::min();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;

  void initialize(bool agree);
  void ShowBanner(engine::sdk::AdPosition pos);
  void ShowBanner();
  void HideBanner();
  void ShowRectBanner(engine::sdk::AdPosition pos);
  void ShowRectBanner();
  void HideRectBanner();
  void ShowInterstitial();
  void ShowRewardedVideo(std::function<void()> action);
  bool IsRewardedVideoAvailable();
  void ShowAppOpen();
  bool isDealayCompleteForAds();
  void setTime1ForAds();
  void RateUSINAPP();
  void Log(std::string_view text);

 private:
  engine::sdk::AdNetwork& network() const;
  void TakeMissingIdsFromSettings();
  void OnSdkInitialized();
  void OnAdRevenuePaidEvent(const engine::sdk::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent();
  void ShowFullscreen(engine::sdk::AdFormat format, const std::string& id);
  engine::Routine ShowAdCountdown();

  bool rewardSubscribed_ = false;
  bool initListening_ = false;
};
