#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

// A full-screen ad on screen, for the renderer to draw over the game and for the player to close.
struct FullscreenAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  double duration = 0;  // real seconds
  double elapsed = 0;
  bool closable = false;
  bool rewardEarned = false;  // rewarded ads: watched to the end
  double secondsLeft() const { return duration > elapsed ? duration - elapsed : 0; }
};

// A banner or medium rectangle, for the renderer: drawn while visible and loaded.
struct BannerView {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdPosition position = AdPosition::TopCenter;
  bool visible = false;
  bool loaded = false;
  Vec2 size{320, 50};  // in screen points: 320 x 50 for banners, 300 x 250 for medium rectangles
  std::map<std::string, std::string> extraParameters;
};

// Top-left corner of a banner of `size` at `position` on a screen of `screen` points (y down).
Vec2 PlaceBanner(AdPosition position, Vec2 size, Vec2 screen);

// The ad-mediation SDK the game talks to: a local network that fills requests by chance after a latency,
// shows full-screen ads as overlays and banners as drawables, and reports every impression's revenue.
//
// Callbacks are engine events, one set per format. Every one of them fires from this system's BeginFrame on
// the main loop, never inside the call that caused it: a Show or Load returns first, and the answer comes in
// a later frame, as with a phone SDK that answers on its own thread and is marshalled back to the game.
// Nothing works until initialisation has succeeded; calls before then are ignored (logged at debug level).
class AdNetwork final : public WorldSystem {
 public:
  struct FormatEvents {
    EventOf<AdInfo> loaded;
    EventOf<AdInfo> loadFailed;
    EventOf<AdInfo> displayed;
    EventOf<AdInfo> displayFailed;
    EventOf<AdInfo> hidden;          // a full-screen ad closed
    EventOf<AdInfo> receivedReward;  // rewarded ads watched to the end
    EventOf<AdInfo> revenuePaid;     // every impression
  };

  explicit AdNetwork(World& world);
  int order() const override { return 50; }
  void BeginFrame() override;

  void Configure(AdNetworkSettings settings);
  const AdNetworkSettings& settings() const { return settings_; }
  const std::string& networkName() const { return settings_.networkName; }
  // The game's SDK key and unit ids, as read from the settings file; registered as secrets.
  void SetUnitSettings(AdUnitSettings units);
  const AdUnitSettings& unitSettings() const { return units_; }

  // Initialisation.
  void SetHasUserConsent(bool consent) { userConsent_ = consent; }
  bool hasUserConsent() const { return userConsent_; }
  void SetSdkKey(std::string key);
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids);
  void InitializeSdk();  // fails without an SDK key, or when the settings say so
  bool IsInitialized() const { return initialized_; }
  Event OnSdkInitialized;

  // Interstitial, rewarded and app-open ads.
  void LoadAd(AdFormat format, const std::string& adUnitId);
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const;
  void ShowAd(AdFormat format, const std::string& adUnitId);
  void LoadInterstitial(const std::string& id) { LoadAd(AdFormat::Interstitial, id); }
  bool IsInterstitialReady(const std::string& id) const { return IsAdReady(AdFormat::Interstitial, id); }
  void ShowInterstitial(const std::string& id) { ShowAd(AdFormat::Interstitial, id); }
  void LoadRewardedAd(const std::string& id) { LoadAd(AdFormat::Rewarded, id); }
  bool IsRewardedAdReady(const std::string& id) const { return IsAdReady(AdFormat::Rewarded, id); }
  void ShowRewardedAd(const std::string& id) { ShowAd(AdFormat::Rewarded, id); }
  void LoadAppOpenAd(const std::string& id) { LoadAd(AdFormat::AppOpen, id); }
  bool IsAppOpenAdReady(const std::string& id) const { return IsAdReady(AdFormat::AppOpen, id); }
  void ShowAppOpenAd(const std::string& id) { ShowAd(AdFormat::AppOpen, id); }

  // The overlay on screen, if any, and the player's close button. Closing is refused (false) until the ad
  // is closable; the close takes effect at the start of the next frame.
  const FullscreenAd* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
  bool CloseOverlay();

  // Banners and medium rectangles. Creating one for a unit that already has one replaces it.
  void CreateBanner(const std::string& id, AdPosition position) { CreateView(AdFormat::Banner, id, position); }
  void SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value);
  void ShowBanner(const std::string& id) { SetViewVisible(AdFormat::Banner, id, true); }
  void HideBanner(const std::string& id) { SetViewVisible(AdFormat::Banner, id, false); }
  void CreateMRec(const std::string& id, AdPosition position) { CreateView(AdFormat::MRec, id, position); }
  void ShowMRec(const std::string& id) { SetViewVisible(AdFormat::MRec, id, true); }
  void HideMRec(const std::string& id) { SetViewVisible(AdFormat::MRec, id, false); }
  const std::vector<BannerView>& banners() const { return views_; }
  const BannerView* FindBanner(AdFormat format, const std::string& id) const;

  FormatEvents& Events(AdFormat format) { return events_[static_cast<int>(format)]; }

 private:
  struct FullscreenSlot {
    bool loading = false;
    bool ready = false;
  };
  struct Scheduled {
    double due;
    uint64_t sequence;
    std::function<void()> call;
  };
  struct ViewState {
    uint64_t generation = 0;
    double nextRefresh = 0;
    bool impressed = false;  // this load has been seen
  };

  double Now() const;
  void Schedule(double delay, std::function<void()> call);
  void RunDue();
  bool Filled(const AdFormatSettings& format);
  const AdFormatSettings& FormatSettings(AdFormat format) const;
  AdInfo Info(AdFormat format, const std::string& id, double revenue = 0, std::string error = {}) const;
  bool Ready(const char* call) const;
  void CompleteLoad(AdFormat format, const std::string& id);
  void BeginOverlay(AdFormat format, const std::string& id);
  void AdvanceOverlay();
  void EndOverlay();
  void CreateView(AdFormat format, const std::string& id, AdPosition position);
  void SetViewVisible(AdFormat format, const std::string& id, bool visible);
  void LoadView(size_t index);
  void AdvanceViews();
  void Impression(size_t viewIndex);
  int FindView(AdFormat format, const std::string& id) const;

  World& world_;
  AdNetworkSettings settings_;
  AdUnitSettings units_;
  std::mt19937_64 rng_;
  bool userConsent_ = false;
  std::string sdkKey_;
  std::vector<std::string> testDevices_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::pair<AdFormat, std::string>, FullscreenSlot> slots_;
  std::optional<FullscreenAd> overlay_;
  double overlayStart_ = 0;
  bool closeRequested_ = false;
  bool pausedApplication_ = false;
  std::vector<BannerView> views_;
  std::vector<ViewState> viewStates_;
  uint64_t nextGeneration_ = 1;
  std::vector<Scheduled> scheduled_;
  uint64_t sequence_ = 0;
  FormatEvents events_[5];
};

}  // namespace engine::sdk
