#pragma once

#include "engine/content/Settings.h"
#include "engine/core/World.h"

namespace engine::sdk {

// Sets up the ad network, the analytics client and the remote-configuration client of `world` from the
// settings (the app calls it once at start-up). Keys, all optional:
//
//   sdkKey, ads.interstitialUnitId, ads.rewardedUnitId, ads.bannerUnitId, ads.mediumRectangleUnitId,
//   ads.appOpenUnitId, ads.testDeviceKeys (comma-separated)      the game's keys: secrets, never logged
//   ads.networkName                                              "SneakoutLocalAds"
//   ads.<format>.fill | .latency | .revenue                      format: banner, mediumRectangle, interstitial,
//                                                                rewarded, appOpen
//   ads.failInit, ads.interstitialSeconds, ads.rewardedSeconds, ads.appOpenSeconds, ads.endCardSeconds,
//   ads.bannerRefreshSeconds, ads.headless (defaults to `headless`)
//   remoteConfigUrl       file://<data dir>/remote_config.json when empty
//   remoteConfig.pollSeconds (30), remoteConfig.timeoutSeconds (10)
//
// Analytics go to <data dir>/analytics.jsonl.
void ConfigureSdkFromSettings(World& world, const content::Settings& settings, bool headless);

}  // namespace engine::sdk
