#pragma once

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkTestHelpers.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/RemoteConfigHandler.h"

namespace sneak::test {

// A scene with the ad manager and its countdown overlay, the not-available panel and a log label, on a quick
// headless ad network; analytics are written to a temp data directory.
class ServicesFixture : public ::testing::Test {
 protected:
  static engine::sdk::AdNetworkSettings QuickAds() {
    engine::sdk::AdNetworkSettings s;
    s.headless = true;
    s.initLatency = 0.1;
    for (auto* f : {&s.banner, &s.mrec, &s.interstitial, &s.rewarded, &s.appOpen}) f->loadLatency = 0.2;
    return s;
  }
  static engine::sdk::AdUnitSettings Units() {
    return {"test-sdk-key-0001", "inter-unit-01",   "rewarded-unit-01",  "banner-unit-01",
            "mrec-unit-01",      "appopen-unit-01", {"test-device-0001"}};
  }

  void SetUp() override {
    AdsManagerWrapper::Instance.Reset();
    AdsManagerWrapper::Time1ForAds = std::chrono::system_clock::time_point::min();
    RemoteConfigHandler::instance.Reset();
    ads().Configure(QuickAds());
    ads().SetUnitSettings(Units());
    tw->GetSystem<engine::sdk::Analytics>().SetDataDirectory(dir.path());
    tw.AddScene("Game", [](engine::Scene& scene) {
      engine::SceneObject& root = scene.CreateObject("AdsManager");
      auto& manager = root.AddComponent<AdsManagerWrapper>();
      engine::SceneObject& timer = root.CreateChild("AdsTimer");
      manager.adsTimer = &timer;
      manager.adsTimerTxt = &timer.AddComponent<engine::ui::Text>();
      timer.SetActive(false);
      engine::SceneObject& panel = root.CreateChild("AdNotAvailablePanel");
      manager.AdNotAvailablePanel = &panel;
      panel.SetActive(false);
      manager.log_ = &root.CreateChild("Log").AddComponent<engine::ui::Text>();
    });
  }

  // Installs these defaults straight into the client (no handler), then loads the scene.
  void Start(std::vector<std::pair<std::string, engine::sdk::RemoteConfig::DefaultValue>> defaults = {}) {
    auto task = tw->GetSystem<engine::sdk::RemoteConfig>().SetDefaultsAsync(std::move(defaults));
    tw.Step();
    ASSERT_TRUE(task.IsCompleted());
    tw.LoadNow("Game");
  }
  void StartInitialised(std::vector<std::pair<std::string, engine::sdk::RemoteConfig::DefaultValue>> defaults = {}) {
    Start(std::move(defaults));
    manager().initialize(true);
    tw.RunFor(0.5);  // initialised, and the first interstitial, rewarded and app-open ads loaded
    ASSERT_TRUE(manager().InitSucceded);
  }

  engine::sdk::AdNetwork& ads() { return tw->GetSystem<engine::sdk::AdNetwork>(); }
  AdsManagerWrapper& manager() { return *AdsManagerWrapper::Instance; }
  engine::SceneObject& timer() { return *manager().adsTimer; }
  // Counts the impressions of one format from now on.
  int& CountShown(engine::sdk::AdFormat format) {
    counters_.push_back(std::make_unique<int>(0));
    int* count = counters_.back().get();
    ads().Events(format).displayed.AddListener([count](const engine::sdk::AdInfo&) { ++*count; });
    return *count;
  }

  TestWorld tw;
  TempDir dir;

 private:
  std::vector<std::unique_ptr<int>> counters_;
};

}  // namespace sneak::test
