/*
 * Runs the local ad network inside a stepped test world and checks the callbacks, overlays,
 * banners and log lines that come out of it. The usual path is Configure, SetSdkKey, InitializeSdk
 * and a step, then load, let the latency pass, show and step again. Answers are delivered by
 * frames, so a check placed before the step sees the old state. Tests that loop over cases with
 * differing settings build a separate TestWorld per round, so that no ad, listener or overlay
 * carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Secrets.h"
#include "support/TestWorld.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::AdInfo;
using engine::sdk::AdNetwork;
using engine::sdk::AdNetworkSettings;
using engine::sdk::AdPosition;
using sneak::test::TestWorld;

// Hears the application going to the background and back.
class PauseProbe final : public engine::Component {
  SNEAK_COMPONENT(PauseProbe)
 public:
  // One entry per notification, in order, so a pause reported twice would show up as an extra
  // element and not be hidden by a flag.
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class AdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe has to sit in a loaded scene before an ad is shown, because probe() looks it up
    // there and dereferences the result unchecked.
    tw.AddScene("Game", [](engine::Scene& s) { s.CreateObject("Probe").AddComponent<PauseProbe>(); });
    tw.LoadNow("Game");
  }

  // A network answering within a frame, initialised.
  AdNetwork& Ready(AdNetworkSettings settings = Quick()) {
    // Settings and key go in before InitializeSdk. With an initLatency of 0 the single step is
    // enough for the answer to arrive, so callers can load at once.
    ads().Configure(settings);
    ads().SetSdkKey("sdk-key-123456");
    ads().InitializeSdk();
    tw.Step();
    return ads();
  }
  // Static because it serves as the default argument of Ready, where no object is available, and
  // because tests with their own world use it too.
  static AdNetworkSettings Quick() {
    AdNetworkSettings s;
    s.initLatency = 0;
    // Going through pointers changes the settings inside s and not copies of them. The tests rely
    // on 0.1 s being over after their RunFor(0.2).
    for (auto* f : {&s.banner, &s.mrec, &s.interstitial, &s.rewarded, &s.appOpen}) f->loadLatency = 0.1;
    s.headless = true;
    return s;
  }
  AdNetwork& ads() { return tw->GetSystem<AdNetwork>(); }
  // Records the names of the callbacks of one format, in order.
  std::vector<std::string>& Record(AdFormat format) {
    // Adds a fresh set of listeners on each call, so calling it twice for one format in a test
    // would record those names twice.
    auto& e = ads().Events(format);
    auto add = [&](engine::EventOf<AdInfo>& ev, std::string name) {
      // The listener outlives this method, so it holds its own copy of the name and the fixture
      // pointer, and nothing that refers to the local lambda or to e.
      ev.AddListener([this, name](const AdInfo&) { calls.push_back(name); });
    };
    add(e.loaded, "loaded");
    add(e.loadFailed, "loadFailed");
    add(e.displayed, "displayed");
    add(e.displayFailed, "displayFailed");
    add(e.hidden, "hidden");
    add(e.receivedReward, "reward");
    add(e.revenuePaid, "revenue");
    return calls;
  }
  PauseProbe& probe() { return *tw->FindObjectOfType<PauseProbe>(); }

  TestWorld tw;
  std::vector<std::string> calls;
};

TEST_F(AdNetworkTest, InitialisationFailureLeavesEveryCallANoOp) {
  struct Case {
    const char* name;
    bool fail;
    const char* key;
  };
  for (const Case& c : {Case{"rejected", true, "sdk-key-123456"}, Case{"no key", false, ""}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    AdNetwork& net = world->GetSystem<AdNetwork>();
    AdNetworkSettings s = Quick();
    s.failInitialisation = c.fail;
    net.Configure(s);
    int initialised = 0;
    net.OnSdkInitialized.AddListener([&] { ++initialised; });
    net.SetSdkKey(c.key);
    net.InitializeSdk();
    // Leaves time for initialisation to settle, so that the calls below are ignored because it
    // failed and not because it was still pending.
    world.RunFor(2);
    net.LoadInterstitial("inter");
    net.CreateBanner("banner", AdPosition::TopCenter);
    net.ShowBanner("banner");
    // Far longer than the 0.1 s load latency: a load accepted by mistake would be ready by now and
    // ShowInterstitial would open an overlay.
    world.RunFor(2);
    net.ShowInterstitial("inter");
    world.Step();
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(net.IsInitialized());
    EXPECT_FALSE(net.IsInterstitialReady("inter"));
    EXPECT_EQ(net.overlay(), nullptr);
    EXPECT_TRUE(net.banners().empty());
    EXPECT_TRUE(world.log().Contains("initialisation failed"));
  }
}

TEST_F(AdNetworkTest, AnswersComeInALaterFrameNeverInsideTheCall) {
  AdNetworkSettings s = Quick();
  // With no latency at all, the later frame is the one thing that can keep the answer out of the
  // call.
  s.interstitial.loadLatency = 0;
  Ready(s);
  Record(AdFormat::Interstitial);
  ads().LoadInterstitial("inter");
  EXPECT_TRUE(calls.empty());
  tw.Step();
  EXPECT_EQ(calls, std::vector<std::string>{"loaded"});
  ads().ShowInterstitial("inter");
  // Still just "loaded": showing is answered from the next frame as well, where "displayed" comes
  // before "revenue".
  EXPECT_EQ(calls.size(), 1u);
  tw.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "displayed", "revenue"}));
}

TEST_F(AdNetworkTest, FillDecidesWhetherALoadSucceedsAfterItsLatency) {
  for (double fill : {0.0, 1.0}) {
    SCOPED_TRACE(fill);
    calls.clear();
    AdNetworkSettings s = Quick();
    // The two ends of the range make the outcome certain: 0 never fills and 1 always does, so the
    // test does not depend on chance.
    s.rewarded.fill = fill;
    s.rewarded.loadLatency = 1.0;
    TestWorld world;
    AdNetwork& net = world->GetSystem<AdNetwork>();
    net.Configure(s);
    net.SetSdkKey("sdk-key-123456");
    net.InitializeSdk();
    world.Step();
    std::vector<std::string> seen;
    net.Events(AdFormat::Rewarded).loaded.AddListener([&](const AdInfo&) { seen.push_back("loaded"); });
    // Stores the error text in place of a callback name, so one vector proves both which callback
    // came and why.
    net.Events(AdFormat::Rewarded).loadFailed.AddListener([&](const AdInfo& i) { seen.push_back(i.error); });
    net.LoadRewardedAd("rew");
    // The latency is 1.0 s: nothing may be heard after 0.9 s, and the further 0.2 s brings the
    // total to 1.1 s, just past it.
    world.RunFor(0.9);
    EXPECT_TRUE(seen.empty());
    world.RunFor(0.2);
    EXPECT_EQ(seen, std::vector<std::string>{fill > 0 ? "loaded" : "No fill"});
    EXPECT_EQ(net.IsRewardedAdReady("rew"), fill > 0);
  }
}

TEST_F(AdNetworkTest, HeadlessFullscreenAdsCloseByThemselvesAfterTheirDuration) {
  struct Case {
    AdFormat format;
    double seconds;
  };
  // Quick() does not touch these durations, so the seconds listed here have to match the defaults
  // in AdNetworkSettings.
  for (const Case& c : {Case{AdFormat::Interstitial, 3}, Case{AdFormat::Rewarded, 5}, Case{AdFormat::AppOpen, 2}}) {
    SCOPED_TRACE(std::string(engine::sdk::AdFormatLabel(c.format)));
    calls.clear();
    TestWorld world;
    AdNetwork& net = world->GetSystem<AdNetwork>();
    net.Configure(Quick());
    net.SetSdkKey("sdk-key-123456");
    net.InitializeSdk();
    world.Step();
    net.LoadAd(c.format, "unit");
    world.RunFor(0.2);
    net.ShowAd(c.format, "unit");
    world.Step();
    ASSERT_NE(net.overlay(), nullptr);
    EXPECT_EQ(net.overlay()->format, c.format);
    // For the interstitial this is one step plus 2.9 s, still inside its 3 s. The next 0.2 s
    // carries it over the end and the overlay must be gone.
    world.RunFor(c.seconds - 0.1);
    EXPECT_NE(net.overlay(), nullptr);
    world.RunFor(0.2);
    EXPECT_EQ(net.overlay(), nullptr);
    EXPECT_FALSE(net.IsAdReady(c.format, "unit")) << "a shown ad is spent";
  }
}

TEST_F(AdNetworkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
  Ready();
  Record(AdFormat::Rewarded);
  ads().LoadRewardedAd("rew");
  tw.RunFor(0.2);
  ads().ShowRewardedAd("rew");
  // Covers the full 5 s of a rewarded ad. The reward is expected before "hidden", so a game can
  // grant it before it resumes.
  tw.RunFor(5.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "displayed", "revenue", "reward", "hidden"}));

  calls.clear();
  ads().LoadRewardedAd("rew");
  tw.RunFor(0.2);
  ads().ShowRewardedAd("rew");
  // Stops 2 s into a 5 s ad, when it can already be closed but has not been watched to the end.
  tw.RunFor(2);
  ASSERT_NE(ads().overlay(), nullptr);
  EXPECT_TRUE(ads().overlay()->closable);
  EXPECT_TRUE(ads().CloseOverlay());
  // Waits beyond the point where the ad would have ended, to show that no late reward follows.
  // Revenue is still there, as it is paid on display.
  tw.RunFor(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "displayed", "revenue", "hidden"}));
}

TEST_F(AdNetworkTest, InAWindowTheAdWaitsOnItsEndCardForThePlayer) {
  AdNetworkSettings s = Quick();
  s.headless = false;
  s.interstitialCloseAfter = 1.5;
  s.endCardSeconds = 10;
  Ready(s);
  ads().LoadInterstitial("inter");
  tw.RunFor(0.2);
  ads().ShowInterstitial("inter");
  tw.RunFor(1);
  // About 1 s has passed and closing is allowed from 1.5 s, so the request is refused and the ad
  // stays.
  EXPECT_FALSE(ads().CloseOverlay()) << "no close button yet";
  tw.RunFor(3);
  ASSERT_NE(ads().overlay(), nullptr);
  // After about 4 s the 3 s ad has run out, yet outside headless mode the overlay remains until it
  // is closed or the end card expires.
  EXPECT_EQ(ads().overlay()->secondsLeft(), 0);
  EXPECT_TRUE(ads().CloseOverlay());
  tw.Step();
  EXPECT_EQ(ads().overlay(), nullptr);

  // Left alone, the end card gives up by itself.
  ads().LoadInterstitial("inter");
  tw.RunFor(0.2);
  ads().ShowInterstitial("inter");
  // The ad takes 3 s and the end card 10 s, 13 s together: at 12 s it is still up, at 13.2 s it is
  // gone.
  tw.RunFor(12);
  EXPECT_NE(ads().overlay(), nullptr);
  tw.RunFor(1.2);
  EXPECT_EQ(ads().overlay(), nullptr);
}

TEST_F(AdNetworkTest, AFullscreenAdPausesTheApplicationUntilItCloses) {
  Ready();
  ads().LoadAppOpenAd("open");
  tw.RunFor(0.2);
  ads().ShowAppOpenAd("open");
  tw.Step();
  EXPECT_EQ(probe().pauses, std::vector<bool>{true});
  // Together with the step above this passes the 2 s of an app-open ad, so the resume must have
  // been sent.
  tw.RunFor(2.1);
  EXPECT_EQ(probe().pauses, (std::vector<bool>{true, false}));
}

TEST_F(AdNetworkTest, ImpressionsReportTheirRevenueRecord) {
  AdNetworkSettings s = Quick();
  s.networkName = "LocalTest";
  s.interstitial.revenue = 0.25;
  Ready(s);
  std::vector<AdInfo> paid;
  ads().Events(AdFormat::Interstitial).revenuePaid.AddListener([&](const AdInfo& i) { paid.push_back(i); });
  ads().LoadInterstitial("inter-unit");
  tw.RunFor(0.2);
  ads().ShowInterstitial("inter-unit");
  tw.Step();
  // Asserted, not expected, since paid[0] below would read past the end of an empty vector.
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].adUnitIdentifier, "inter-unit");
  EXPECT_EQ(paid[0].adFormat, "INTER");
  EXPECT_EQ(paid[0].networkName, "LocalTest");
  EXPECT_DOUBLE_EQ(paid[0].revenue, 0.25);
}

TEST_F(AdNetworkTest, BannersShowAfterLoadingEarnOnRefreshAndAreReplacedWhenCreatedAgain) {
  AdNetworkSettings s = Quick();
  s.bannerRefreshSeconds = 30;
  Ready(s);
  int revenue = 0;
  ads().Events(AdFormat::Banner).revenuePaid.AddListener([&](const AdInfo&) { ++revenue; });
  ads().CreateBanner("banner", AdPosition::TopCenter);
  ads().SetBannerExtraParameter("banner", "adaptive_banner", "true");
  ads().ShowBanner("banner");
  const engine::sdk::BannerView* view = ads().FindBanner(AdFormat::Banner, "banner");
  ASSERT_NE(view, nullptr);
  // The view exists as soon as the banner is created, but it is not loaded until its latency has
  // passed.
  EXPECT_FALSE(view->loaded);
  tw.RunFor(0.3);
  // Looked up again after the frames have run, so the test does not rely on the earlier pointer
  // staying valid.
  view = ads().FindBanner(AdFormat::Banner, "banner");
  EXPECT_TRUE(view->loaded && view->visible);
  EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(revenue, 1);
  // About 31.3 s in total: past one refresh of 30 s but short of the second, hence exactly one
  // more payment.
  tw.RunFor(31);
  EXPECT_EQ(revenue, 2);

  ads().HideBanner("banner");
  tw.RunFor(40);
  EXPECT_EQ(revenue, 2) << "a hidden banner earns nothing";
  EXPECT_FALSE(ads().FindBanner(AdFormat::Banner, "banner")->visible);

  ads().CreateBanner("banner", AdPosition::BottomCenter);
  ads().CreateMRec("rect", AdPosition::BottomLeft);
  // Creating "banner" again replaced the first one, so one banner and one MRec remain, not three
  // views.
  EXPECT_EQ(ads().banners().size(), 2u);
  EXPECT_EQ(ads().FindBanner(AdFormat::Banner, "banner")->position, AdPosition::BottomCenter);
  EXPECT_EQ(ads().FindBanner(AdFormat::MRec, "rect")->size, engine::Vec2(300, 250));
}

TEST(PlaceBanner, PutsEachPositionOnTheScreen) {
  const engine::Vec2 size{320, 50}, screen{1000, 600};
  struct Case {
    AdPosition position;
    engine::Vec2 corner;
  };
  // The origin is the top left corner with y growing downwards. Centred x is (1000 - 320) / 2 =
  // 340, right x is 1000 - 320 = 680, bottom y is 600 - 50 = 550 and centred y is (600 - 50) / 2 =
  // 275.
  for (const Case& c : {Case{AdPosition::TopCenter, {340, 0}}, Case{AdPosition::TopLeft, {0, 0}},
                        Case{AdPosition::BottomLeft, {0, 550}}, Case{AdPosition::BottomRight, {680, 550}},
                        Case{AdPosition::Centered, {340, 275}}}) {
    EXPECT_EQ(engine::sdk::PlaceBanner(c.position, size, screen), c.corner);
  }
}

TEST_F(AdNetworkTest, KeysAndUnitIdsNeverReachTheLog) {
  engine::sdk::AdUnitSettings units;
  units.sdkKey = "SECRET-SDK-KEY-42";
  units.testDevices = {"DEVICE-ID-777"};
  ads().SetUnitSettings(units);
  ads().Configure(Quick());
  ads().SetSdkKey(units.sdkKey);
  ads().SetTestDeviceAdvertisingIdentifiers(units.testDevices);
  ads().InitializeSdk();
  tw.Step();
  // The key and the device id were handed over above, so Redact can recognise them inside free
  // text. The loop then reads the whole log, including what initialisation wrote.
  engine::Log::Info("{}", engine::sdk::Secrets::Redact("key SECRET-SDK-KEY-42 device DEVICE-ID-777"));
  for (const std::string& line : tw.log().lines()) {
    EXPECT_EQ(line.find("SECRET-SDK-KEY-42"), std::string::npos) << line;
    EXPECT_EQ(line.find("DEVICE-ID-777"), std::string::npos) << line;
  }
  // The user, the password and the query string go, while host and path stay readable.
  EXPECT_EQ(engine::sdk::Secrets::RedactUrl("https://user:pw@example.com/config.json?token=abc"),
            "https://***@example.com/config.json");
}

}  // namespace
