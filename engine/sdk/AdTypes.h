#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

// The format's label in impression records: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
std::string_view AdFormatLabel(AdFormat format);
bool IsFullscreen(AdFormat format);

// Where a banner or medium rectangle sits on the screen.
enum class AdPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// What every ad callback delivers: the ad unit and, for revenue callbacks, the impression record.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // AdFormatLabel
  std::string networkName;  // the network that served the ad
  double revenue = 0;       // in USD, for this one impression
  std::string error;        // load and display failures: why
};

// How one format behaves on the local network.
struct AdFormatSettings {
  double fill = 1.0;         // chance that a load request is filled, 0..1
  double loadLatency = 0.5;  // seconds of real time from a load request to its answer
  double revenue = 0.001;    // USD per impression
};

// The local mediation network: what a real ad network would decide on its servers.
struct AdNetworkSettings {
  std::string networkName = "SneakoutLocalAds";
  AdFormatSettings banner{1.0, 0.3, 0.0004};
  AdFormatSettings mrec{1.0, 0.3, 0.0010};
  AdFormatSettings interstitial{1.0, 1.0, 0.0100};
  AdFormatSettings rewarded{1.0, 1.5, 0.0200};
  AdFormatSettings appOpen{1.0, 1.0, 0.0080};
  double initLatency = 0.5;  // seconds until the SDK reports that it is initialised
  bool failInitialisation = false;

  // Length of each full-screen ad, in real seconds. A rewarded ad pays out only when watched to its end.
  double interstitialSeconds = 3;
  double rewardedSeconds = 5;
  double appOpenSeconds = 2;
  // The interstitial's close button appears after this long; rewarded and app-open ads can be closed at once
  // (closing a rewarded ad early forfeits its reward).
  double interstitialCloseAfter = 1.5;
  // Headless, a full-screen ad closes by itself at its end. In a window it waits on its end card for the
  // player to close it, and closes by itself after this many further seconds.
  bool headless = false;
  double endCardSeconds = 10;
  // Like a phone, where a full-screen ad covers the game's activity: the application is paused while it
  // shows and resumed when it closes (components hear OnApplicationPause true, then false).
  bool pauseApplicationWhileShowing = true;
  // A visible banner loads a fresh ad, and so earns another impression, this often.
  double bannerRefreshSeconds = 30;
  uint64_t seed = 1;
};

// The game's own keys and unit ids, from the settings file (never from code, never logged).
struct AdUnitSettings {
  std::string sdkKey;
  std::string interstitialId;
  std::string rewardedId;
  std::string bannerId;
  std::string mrecId;
  std::string appOpenId;
  std::vector<std::string> testDevices;
};

}  // namespace engine::sdk
