/*
 * Drives the ad manager against the engine's ads system and checks what the player would see and
 * what gets logged. The fixture supplies the world, the manager and the ads system; a test may
 * change fill rates or force a failure with Configure, then asks the manager for an ad, runs the
 * clock and looks at overlays, banners, panels and counters. Results depend on time, since
 * countdowns, loads, videos and the app-open delay need the world to run.
 */
#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "game/services/AdsManagerWrapper.h"

namespace {

using engine::sdk::AdFormat;
using sneak::test::ServicesFixture;

using AdsManagerWrapperTest = ServicesFixture;

TEST_F(AdsManagerWrapperTest, CountdownRunsInRealTimeWhileTheGameIsPaused) {
  StartInitialised();
  tw->time().SetTimeScale(0);
  manager().ShowInterstitial();
  std::vector<std::string> texts;
  double shownAt = -1;
  const double start = tw->time().realtimeSinceStartup();
  // Ends after 240 frames, about 4 s at 60 a second, if no ad appears; shownAt then stays -1 and
  // the time check fails. The text is read before each step, so the first one recorded is what
  // ShowInterstitial wrote itself.
  for (int frame = 0; frame < 60 * 4 && shownAt < 0; ++frame) {
    const std::string& text = manager().adsTimerTxt->text();
    if (texts.empty() || texts.back() != text) texts.push_back(text);
    EXPECT_TRUE(timer().activeSelf());
    tw.Step();
    if (ads().overlay()) shownAt = tw->time().realtimeSinceStartup() - start;
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Showing ad in 4", "Showing ad in 3", "Showing ad in 2", "Showing ad in 1"}));
  // Four texts in 2.4 s make 0.6 s for each on average, so the countdown's numbers are not
  // seconds.
  EXPECT_NEAR(shownAt, 2.4, 0.05);
  EXPECT_EQ(ads().overlay()->format, AdFormat::Interstitial);
  EXPECT_FALSE(timer().activeSelf());
}

TEST_F(AdsManagerWrapperTest, CountdownWithNoInterstitialReadyEndsWithALoadRequest) {
  auto settings = QuickAds();
  settings.interstitial.fill = 0;
  ads().Configure(settings);
  StartInitialised();
  // Kept as a reference because the counter changes later; a copy would stay at its first value.
  int& shown = CountShown(AdFormat::Interstitial);
  int failedLoads = 0;
  ads().Events(AdFormat::Interstitial).loadFailed.AddListener([&](const engine::sdk::AdInfo&) { ++failedLoads; });
  manager().ShowInterstitial();
  tw.RunFor(3);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(timer().activeSelf());
  EXPECT_GE(failedLoads, 2) << "asked at the start and again at the end";
}

TEST_F(AdsManagerWrapperTest, RewardedRequestWithNothingReadyShowsThePanelAndNeverRunsTheAction) {
  auto settings = QuickAds();
  settings.rewarded.fill = 0;
  ads().Configure(settings);
  StartInitialised();
  int ran = 0;
  manager().ShowRewardedVideo([&] { ++ran; });
  EXPECT_TRUE(manager().AdNotAvailablePanel->activeSelf());
  // A video loads later and is watched by someone else's request: our action still never runs.
  ads().Configure(QuickAds());
  ads().LoadRewardedAd(manager().RewardedID);
  tw.RunFor(1);
  ASSERT_TRUE(manager().IsRewardedVideoAvailable());
  // Goes round the manager: an action kept from the refused request would run when this video pays
  // out.
  ads().ShowRewardedAd(manager().RewardedID);
  tw.RunFor(6);
  EXPECT_EQ(ran, 0);
}

TEST_F(AdsManagerWrapperTest, RewardedVideoPaysOnceWhenWatchedAndNothingWhenClosedEarly) {
  StartInitialised();
  int ran = 0;
  manager().ShowRewardedVideo([&] { ++ran; });
  // 2 s in, the video is still on screen and can be closed. The 6 s given to the second video
  // outlast it, and the last 2 s would reveal a second payment.
  tw.RunFor(2);
  ASSERT_NE(ads().overlay(), nullptr);
  EXPECT_TRUE(ads().CloseOverlay());
  tw.RunFor(6);
  EXPECT_EQ(ran, 0) << "closed before the end";

  ASSERT_TRUE(manager().IsRewardedVideoAvailable()) << "the next one was loaded when the last closed";
  manager().ShowRewardedVideo([&] { ++ran; });
  tw.RunFor(6);
  EXPECT_EQ(ran, 1);
  tw.RunFor(2);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(manager().AdNotAvailablePanel->activeSelf());
}

// Counted from the first return, the one at 13 s is refused and the one at 36 s is allowed. The
// refused return does not move the timestamp, or the last one would come only 23 s after it and be
// refused too.
TEST_F(AdsManagerWrapperTest, TwoReturnsWithinThirtySecondsShowOneAppOpenAd) {
  StartInitialised({{"Max_AppOpenAD_Minimize", true}});
  int& shown = CountShown(AdFormat::AppOpen);
  tw->SetApplicationPaused(true);
  tw->SetApplicationPaused(false);
  tw.RunFor(3);  // the ad shows and closes; its own pause and return change nothing
  EXPECT_EQ(shown, 1);
  tw.RunFor(10);
  tw->SetApplicationPaused(true);
  tw->SetApplicationPaused(false);
  tw.RunFor(3);
  EXPECT_EQ(shown, 1);
  tw.RunFor(20);
  tw->SetApplicationPaused(true);
  tw->SetApplicationPaused(false);
  tw.RunFor(3);
  EXPECT_EQ(shown, 2) << "more than 30 seconds after the last passed check";
}

TEST_F(AdsManagerWrapperTest, AReturnWithTheSwitchOffStillMovesTheDelayTimestamp) {
  StartInitialised({{"Max_AppOpenAD_Minimize", false}});
  int& shown = CountShown(AdFormat::AppOpen);
  tw->SetApplicationPaused(false);
  // The return has stored its time even though the switch is off; the 31 s run then takes the
  // check past its 30 s delay.
  EXPECT_NE(AdsManagerWrapper::Time1ForAds, std::chrono::system_clock::time_point::min());
  EXPECT_FALSE(manager().isDealayCompleteForAds()) << "the return just passed the check";
  tw.RunFor(31);
  EXPECT_TRUE(manager().isDealayCompleteForAds());
  tw.RunFor(3);
  EXPECT_EQ(shown, 0);
}

TEST_F(AdsManagerWrapperTest, EveryImpressionLogsAdImpressionWithItsSixParametersInOrder) {
  StartInitialised();
  manager().ShowInterstitial();
  tw.RunFor(3);
  std::vector<nlohmann::ordered_json> impressions;
  for (const std::string& line : sneak::test::ReadLines(dir.path() / "analytics.jsonl")) {
    // ordered_json keeps the keys in the order of the line; plain json would sort them by name and
    // hide the order this test checks.
    auto json = nlohmann::ordered_json::parse(line);
    if (json["event"] == "ad_impression") impressions.push_back(json["params"]);
  }
  ASSERT_EQ(impressions.size(), 1u);
  std::vector<std::string> names;
  for (const auto& [key, value] : impressions[0].items()) names.push_back(key);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  const auto& p = impressions[0];
  EXPECT_EQ(p["ad_platform"], "SneakoutLocalAds");
  EXPECT_EQ(p["ad_source"], "SneakoutLocalAds");
  EXPECT_EQ(p["ad_unit_name"], "inter-unit-01");
  EXPECT_EQ(p["ad_format"], "INTER");
  EXPECT_TRUE(p["value"].is_number_float());
  EXPECT_DOUBLE_EQ(p["value"].get<double>(), QuickAds().interstitial.revenue);
  EXPECT_EQ(p["currency"], "USD");
}

TEST_F(AdsManagerWrapperTest, InitialisationFailureKeepsEveryShowAndHideANoOp) {
  auto settings = QuickAds();
  settings.failInitialisation = true;
  ads().Configure(settings);
  // The switches are on, so they cannot be the reason that nothing shows; the failed
  // initialisation is. Unlike a request with no video ready, the rewarded one here does not even
  // open the panel.
  Start({{"Max_Small_Banner_AD", true}, {"Max_Big_Banner_AD", true}, {"Max_AppOpenAD_Minimize", true}});
  manager().initialize(true);
  tw.RunFor(1);
  int ran = 0;
  manager().ShowBanner();
  manager().ShowRectBanner();
  manager().HideBanner();
  manager().ShowInterstitial();
  manager().ShowRewardedVideo([&] { ++ran; });
  manager().ShowAppOpen();
  tw->SetApplicationPaused(false);
  EXPECT_FALSE(timer().activeSelf());
  tw.RunFor(6);
  EXPECT_FALSE(manager().InitSucceded);
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_TRUE(ads().banners().empty());
  EXPECT_FALSE(manager().AdNotAvailablePanel->activeSelf());
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(tw.log().Contains("InitCalled"));
  EXPECT_FALSE(tw.log().Contains("InitSuccess"));
}

TEST_F(AdsManagerWrapperTest, BannersFollowTheirSwitchesAndASwitchedOffRequestHidesNothing) {
  StartInitialised({{"Max_Small_Banner_AD", true}, {"Max_Big_Banner_AD", false}});
  manager().ShowBanner();
  manager().ShowRectBanner();
  tw.RunFor(0.5);
  const auto* banner = ads().FindBanner(AdFormat::Banner, "banner-unit-01");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible && banner->loaded);
  EXPECT_EQ(banner->position, engine::sdk::AdPosition::TopCenter);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(ads().FindBanner(AdFormat::MRec, "mrec-unit-01"), nullptr);

  // Given a position, the call shows the big banner although its switch is off; the call without
  // one above did not.
  manager().ShowRectBanner(engine::sdk::AdPosition::BottomLeft);
  tw.RunFor(0.5);
  EXPECT_EQ(ads().FindBanner(AdFormat::MRec, "mrec-unit-01")->position, engine::sdk::AdPosition::BottomLeft);
  manager().HideBanner();
  EXPECT_FALSE(ads().FindBanner(AdFormat::Banner, "banner-unit-01")->visible);
}

TEST_F(AdsManagerWrapperTest, ALaterCopyRemovesItselfAndIdsComeFromTheSettings) {
  Start();
  AdsManagerWrapper* first = &manager();
  EXPECT_EQ(first->SdkKey, "test-sdk-key-0001");
  EXPECT_EQ(first->InterID, "inter-unit-01");
  EXPECT_EQ(first->TestDevices, std::vector<std::string>{"test-device-0001"});
  // Loading this scene brings in a second manager, which must be gone after a step: Instance still
  // points at the first and the search finds one.
  tw.LoadNow("Game");
  tw.Step();
  EXPECT_EQ(AdsManagerWrapper::Instance.Get(), first);
  EXPECT_EQ(tw->FindObjectsOfType<AdsManagerWrapper>().size(), 1u);

  first->initialize(true);
  tw.RunFor(0.5);
  EXPECT_EQ(first->log_->text(), "InitSuccess");
  for (const std::string& line : tw.log().lines()) EXPECT_EQ(line.find("test-sdk-key-0001"), std::string::npos);
}

}  // namespace
