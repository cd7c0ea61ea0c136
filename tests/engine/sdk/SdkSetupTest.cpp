/*
 * Fills a settings object with text values, applies it to a world in one call and checks what the
 * ad network, remote config and analytics systems received.
 */
#include <gtest/gtest.h>

#include "SdkTestHelpers.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkSetup.h"

namespace {

TEST(SdkSetup, ReadsTheGameKeysTheNetworkAndTheRemoteConfigUrlFromTheSettings) {
  sneak::test::TestWorld tw;
  sneak::test::TempDir dir;
  engine::content::Settings settings;
  settings.Set("dataDir", dir.path().string());
  settings.Set("sdkKey", "setup-sdk-key");
  settings.Set("ads.interstitialUnitId", "inter-setup");
  settings.Set("ads.mediumRectangleUnitId", "mrec-setup");
  // The list is split at the comma and the blank after it is dropped, as the expected names show.
  settings.Set("ads.testDeviceKeys", "device-one, device-two");
  settings.Set("ads.rewarded.fill", "0.25");
  settings.Set("ads.interstitial.revenue", "0.0004");
  engine::sdk::ConfigureSdkFromSettings(tw.world(), settings, true);

  const auto& net = tw->GetSystem<engine::sdk::AdNetwork>();
  EXPECT_EQ(net.unitSettings().sdkKey, "setup-sdk-key");
  EXPECT_EQ(net.unitSettings().interstitialId, "inter-setup");
  EXPECT_EQ(net.unitSettings().mrecId, "mrec-setup");
  EXPECT_EQ(net.unitSettings().testDevices, (std::vector<std::string>{"device-one", "device-two"}));
  // No network name was set above, so this is the default.
  EXPECT_EQ(net.networkName(), "SneakoutLocalAds");
  EXPECT_TRUE(net.settings().headless);
  EXPECT_DOUBLE_EQ(net.settings().rewarded.fill, 0.25);
  EXPECT_DOUBLE_EQ(net.settings().interstitial.revenue, 0.0004);
  // No URL was set either: it is derived from dataDir, which also decides where analytics writes
  // its file.
  EXPECT_EQ(tw->GetSystem<engine::sdk::RemoteConfig>().settings().url,
            "file://" + (dir.path() / "remote_config.json").string());
  EXPECT_EQ(tw->GetSystem<engine::sdk::Analytics>().filePath(), dir.path() / "analytics.jsonl");
}

}  // namespace
