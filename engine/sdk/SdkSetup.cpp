/*
 * Copies the settings into plain structs and hands them to the world's ad network, analytics and
 * remote-configuration systems. The structs start with their own defaults, and the number readers
 * overwrite a field only when its key is present and its text is accepted, so a missing or
 * malformed number leaves the default standing. ConfigureSdkFromSettings drives the helpers, which
 * keep no state between calls.
 */
#include "engine/sdk/SdkSetup.h"

#include <charconv>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"

namespace engine::sdk {
namespace {

// Trims spaces and tabs around each item and drops items left blank: " ab , ,c" gives "ab" and
// "c". Empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    const size_t first = item.find_first_not_of(" \t");
    const size_t last = item.find_last_not_of(" \t");
    // For " ab ", first is 1 and last is 2, so the length is 2 - 1 + 1 = 2. A blank item finds no
    // first character, and last is then not used.
    if (first != std::string::npos) out.push_back(item.substr(first, last - first + 1));
  }
  return out;
}

// Read as text, so a revenue of 0.0004 stays 0.0004 rather than the nearest float; a bad number is ignored.
void ReadSeconds(const content::Settings& s, const std::string& key, double& value) {
  if (!s.Has(key)) return;
  const std::string text = s.GetString(key);
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be consumed: "2.5" is stored, while "2.5s" stops at the "s" and leaves
  // value as it was. So do an empty string and a leading space.
  if (error == std::errc() && end == text.data() + text.size()) value = parsed;
}

// The same for a setting with bounds; a value out of them is said in the log and the default stays.
void ReadBoundedSeconds(const content::Settings& s, const std::string& key, double& value) {
  if (!s.Has(key)) return;
  std::string why;
  if (!content::CheckBoundedNumber(key, s.GetString(key), why)) {
    // value still holds the caller's default here, so the log names the number that stays in
    // force.
    Log::Error("Settings: {}: {}; using {}", key, why, value);
    return;
  }
  ReadSeconds(s, key, value);
}

// The caller's name forms the middle of the key: "banner" reads ads.banner.fill,
// ads.banner.latency and ads.banner.revenue.
void ReadFormat(const content::Settings& s, const std::string& name, AdFormatSettings& format) {
  ReadSeconds(s, "ads." + name + ".fill", format.fill);
  ReadSeconds(s, "ads." + name + ".latency", format.loadLatency);
  ReadSeconds(s, "ads." + name + ".revenue", format.revenue);
}

}  // namespace

void ConfigureSdkFromSettings(World& world, const content::Settings& settings, bool headless) {
  AdUnitSettings units;
  units.sdkKey = settings.GetString("sdkKey");
  units.interstitialId = settings.GetString("ads.interstitialUnitId");
  units.rewardedId = settings.GetString("ads.rewardedUnitId");
  units.bannerId = settings.GetString("ads.bannerUnitId");
  units.mrecId = settings.GetString("ads.mediumRectangleUnitId");
  units.appOpenId = settings.GetString("ads.appOpenUnitId");
  units.testDevices = SplitList(settings.GetString("ads.testDeviceKeys"));

  AdNetworkSettings ads;
  // The struct's own name is passed as the fallback, so the default is kept in one place.
  ads.networkName = settings.GetString("ads.networkName", ads.networkName);
  ReadFormat(settings, "banner", ads.banner);
  ReadFormat(settings, "mediumRectangle", ads.mrec);
  ReadFormat(settings, "interstitial", ads.interstitial);
  ReadFormat(settings, "rewarded", ads.rewarded);
  ReadFormat(settings, "appOpen", ads.appOpen);
  ads.failInitialisation = settings.GetBool("ads.failInit", false);
  ReadSeconds(settings, "ads.interstitialSeconds", ads.interstitialSeconds);
  ReadSeconds(settings, "ads.rewardedSeconds", ads.rewardedSeconds);
  ReadSeconds(settings, "ads.appOpenSeconds", ads.appOpenSeconds);
  ReadSeconds(settings, "ads.endCardSeconds", ads.endCardSeconds);
  ReadSeconds(settings, "ads.bannerRefreshSeconds", ads.bannerRefreshSeconds);
  // The caller's flag is only the fallback; a value in the settings overrides it in either
  // direction.
  ads.headless = settings.GetBool("ads.headless", headless);

  AdNetwork& network = world.GetSystem<AdNetwork>();
  network.Configure(std::move(ads));
  network.SetUnitSettings(std::move(units));

  const std::filesystem::path dataDir = settings.DataDir();
  world.GetSystem<Analytics>().SetDataDirectory(dataDir);

  RemoteConfigSettings remote;
  remote.url = settings.GetString("remoteConfigUrl");
  // An empty URL falls back to a file in the same data directory that analytics is given.
  if (remote.url.empty()) remote.url = "file://" + (dataDir / "remote_config.json").string();
  ReadBoundedSeconds(settings, "remoteConfig.pollSeconds", remote.updatePollSeconds);
  ReadBoundedSeconds(settings, "remoteConfig.timeoutSeconds", remote.fetchTimeoutSeconds);
  world.GetSystem<RemoteConfig>().Configure(std::move(remote));
}

}  // namespace engine::sdk
