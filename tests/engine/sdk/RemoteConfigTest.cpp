/*
 * Exercises the remote config client against files in a temporary directory, reached through file
 * URLs. Values pass through stages: defaults are installed, a fetch stores new values, and
 * ActivateAsync makes them visible to GetValue. Requests are read by a worker, and their tasks
 * finish in a later frame, so the tests step the world until a task completes. Further tests cover
 * failed and throttled fetches, a cache that is still fresh, listeners fed by polling, and what is
 * released when the world is destroyed.
 */
#include <gtest/gtest.h>

#include "SdkTestHelpers.h"
#include "engine/sdk/RemoteConfig.h"

namespace {

using engine::sdk::ConfigUpdateError;
using engine::sdk::ConfigUpdateEventArgs;
using engine::sdk::FetchFailureReason;
using engine::sdk::LastFetchStatus;
using engine::sdk::RemoteConfig;
using engine::sdk::RemoteConfigSettings;
using engine::sdk::SdkTask;
using engine::sdk::ValueSource;
using sneak::test::StepUntil;
using sneak::test::TempDir;
using sneak::test::TestWorld;
using sneak::test::WriteFile;

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfig& Client(std::string url, double pollSeconds = 5) {
    RemoteConfigSettings s;
    s.url = std::move(url);
    s.updatePollSeconds = pollSeconds;
    s.fetchTimeoutSeconds = 2;
    // High enough that tests fetching several times in a row are not throttled. The throttling
    // test sets its own limit.
    s.throttleLimit = 100;
    client().Configure(s);
    return client();
  }
  RemoteConfig& client() { return tw->GetSystem<RemoteConfig>(); }
  // True means the task completed, not that it succeeded: a faulted task counts too, so callers
  // check the outcome themselves. False means it was still pending when StepUntil ran out of
  // frames.
  template <class T>
  bool Finish(const SdkTask<T>& task) {
    return StepUntil(tw, [&] { return task.IsCompleted(); });
  }
  // Returns void because ASSERT_TRUE needs that. A failure here leaves this helper but does not
  // stop the calling test.
  void InstallDefaults() {
    ASSERT_TRUE(Finish(client().SetDefaultsAsync({{"Max_PauseButton_AD", false}, {"Max_Small_Banner_AD", true}})));
  }

  TestWorld tw;
  TempDir dir;
};

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
  WriteFile(dir.path() / "rc.json", R"({"Max_PauseButton_AD": true, "Greeting": "hi", "Rate": 2.5, "Count": 7})");
  RemoteConfig& rc = Client(dir.FileUrl("rc.json"));
  // With neither a default nor a fetched value, the key still answers, as a static value that
  // reads as false.
  EXPECT_EQ(rc.GetValue("Max_PauseButton_AD").source(), ValueSource::StaticValue);
  EXPECT_FALSE(rc.GetValue("Max_PauseButton_AD").BooleanValue());
  InstallDefaults();
  EXPECT_EQ(rc.GetValue("Max_Small_Banner_AD").source(), ValueSource::DefaultValue);
  EXPECT_TRUE(rc.GetValue("Max_Small_Banner_AD").BooleanValue());

  SdkTask<> fetch = rc.FetchAsync(0);
  ASSERT_TRUE(Finish(fetch));
  EXPECT_TRUE(fetch.IsCompletedSuccessfully());
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
  // TimePoint::min() would mean that no fetch time was ever recorded.
  EXPECT_NE(rc.Info().fetchTime, engine::sdk::UtcClock::TimePoint::min());
  EXPECT_FALSE(rc.GetValue("Max_PauseButton_AD").BooleanValue()) << "not active yet";

  SdkTask<bool> activate = rc.ActivateAsync();
  ASSERT_TRUE(Finish(activate));
  EXPECT_TRUE(activate.Result());
  EXPECT_TRUE(rc.GetValue("Max_PauseButton_AD").BooleanValue());
  EXPECT_EQ(rc.GetValue("Max_PauseButton_AD").source(), ValueSource::RemoteValue);
  EXPECT_EQ(rc.GetValue("Greeting").StringValue(), "hi");
  EXPECT_DOUBLE_EQ(rc.GetValue("Rate").DoubleValue(), 2.5);
  EXPECT_EQ(rc.GetValue("Count").LongValue(), 7);
  // The server no longer lists a default key: the default still answers.
  EXPECT_TRUE(rc.GetValue("Max_Small_Banner_AD").BooleanValue());

  SdkTask<bool> again = rc.ActivateAsync();
  ASSERT_TRUE(Finish(again));
  EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, AFailedFetchIsRecordedAndTheDefaultsStand) {
  WriteFile(dir.path() / "broken.json", "{ this is not json");
  const std::string cases[] = {dir.FileUrl("missing.json"), "http://", "ftp://127.0.0.1/config.json",
                               dir.FileUrl("broken.json"), ""};
  InstallDefaults();
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    // Configures the same client again for each case, so the defaults installed before the loop
    // must survive every failure.
    RemoteConfig& rc = Client(url);
    SdkTask<> fetch = rc.FetchAsync(0);
    ASSERT_TRUE(Finish(fetch));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_FALSE(rc.Info().failureMessage.empty());
    // Activation after a failed fetch still completes, and it must not wipe or replace the
    // defaults.
    ASSERT_TRUE(Finish(rc.ActivateAsync()));
    EXPECT_FALSE(rc.GetValue("Max_PauseButton_AD").BooleanValue());
    EXPECT_EQ(rc.GetValue("Max_Small_Banner_AD").source(), ValueSource::DefaultValue);
  }
}

TEST_F(RemoteConfigTest, TooManyFetchesAreThrottledUntilTheWindowPasses) {
  WriteFile(dir.path() / "rc.json", R"({"A": true})");
  RemoteConfigSettings s;
  s.url = dir.FileUrl("rc.json");
  s.throttleLimit = 2;
  s.throttleWindowSeconds = 60;
  client().Configure(s);
  ASSERT_TRUE(Finish(client().FetchAsync(0)));
  ASSERT_TRUE(Finish(client().FetchAsync(0)));
  // The limit is 2 per 60 s window, so the third fetch is refused although the file is there and
  // readable.
  SdkTask<> third = client().FetchAsync(0);
  ASSERT_TRUE(Finish(third));
  EXPECT_TRUE(third.IsFaulted());
  EXPECT_EQ(client().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  const double untilEnd =
      std::chrono::duration<double>(client().Info().throttledEndTime - tw->GetSystem<engine::sdk::UtcClock>().Now())
          .count();
  // The window has been running for the few frames the earlier fetches took, so a little under 60
  // s is left. The lower bound shows that it did not start anew at some shorter length.
  EXPECT_GT(untilEnd, 50);
  EXPECT_LE(untilEnd, 60);

  tw.RunFor(61);
  SdkTask<> later = client().FetchAsync(0);
  ASSERT_TRUE(Finish(later));
  EXPECT_TRUE(later.IsCompletedSuccessfully());
}

TEST_F(RemoteConfigTest, AFreshCacheAnswersWithoutAskingTheServer) {
  WriteFile(dir.path() / "rc.json", R"({"A": "old"})");
  RemoteConfig& rc = Client(dir.FileUrl("rc.json"));
  ASSERT_TRUE(Finish(rc.FetchAsync(0)));
  WriteFile(dir.path() / "rc.json", R"({"A": "new"})");
  // The argument is the accepted age in seconds. The cached answer is moments old, far below 3600,
  // so the fetch succeeds without seeing "new". An age of 0 below forces a real read.
  ASSERT_TRUE(Finish(rc.FetchAsync(3600)));
  ASSERT_TRUE(Finish(rc.ActivateAsync()));
  EXPECT_EQ(rc.GetValue("A").StringValue(), "old");
  ASSERT_TRUE(Finish(rc.FetchAsync(0)));
  ASSERT_TRUE(Finish(rc.ActivateAsync()));
  EXPECT_EQ(rc.GetValue("A").StringValue(), "new");
}

TEST_F(RemoteConfigTest, ListenersHearChangedKeysWhileTheGameRuns) {
  WriteFile(dir.path() / "rc.json", R"({"A": true, "B": false})");
  RemoteConfig& rc = Client(dir.FileUrl("rc.json"), 5);
  ASSERT_TRUE(Finish(rc.FetchAsync(0)));
  ASSERT_TRUE(Finish(rc.ActivateAsync()));
  std::vector<ConfigUpdateEventArgs> heard;
  rc.AddOnConfigUpdateListener([&](RemoteConfig&, const ConfigUpdateEventArgs& a) { heard.push_back(a); });

  tw.RunFor(6);
  // The condition never holds, so this always runs 3 frames, and waits for the worker before each
  // of them.
  StepUntil(
      tw, [] { return false; }, 3);  // the poll's answer arrives
  EXPECT_TRUE(heard.empty()) << "nothing changed";

  WriteFile(dir.path() / "rc.json", R"({"A": true, "B": true, "C": 1})");
  tw.RunFor(5);
  ASSERT_TRUE(StepUntil(tw, [&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].error, ConfigUpdateError::None);
  // "A" kept its value and is left out. "B" changed and "C" is new, so both are reported.
  EXPECT_EQ(heard[0].updatedKeys, (std::vector<std::string>{"B", "C"}));
  EXPECT_FALSE(rc.GetValue("B").BooleanValue()) << "not active until activated";
  ASSERT_TRUE(Finish(rc.ActivateAsync()));
  EXPECT_TRUE(rc.GetValue("B").BooleanValue());

  // The server going away is heard once, not at every poll.
  std::filesystem::remove(dir.path() / "rc.json");
  heard.clear();
  // 16 s spans three polls of 5 s, and the second run spans three more, yet a single error is
  // expected from them.
  tw.RunFor(16);
  ASSERT_TRUE(StepUntil(tw, [&] { return !heard.empty(); }));
  tw.RunFor(16);
  StepUntil(
      tw, [] { return false; }, 3);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].error, ConfigUpdateError::StreamError);
}

TEST(RemoteConfigShutdown, AFetchStillInFlightWhenTheWorldGoesIsReleased) {
  TempDir dir;
  WriteFile(dir.path() / "rc.json", R"({"A": true})");
  // The continuation becomes the sole owner of this value once it is moved in, so the weak pointer
  // expires exactly when the continuation is destroyed.
  auto sentinel = std::make_shared<int>(0);
  std::weak_ptr<int> watch = sentinel;
  {
    TestWorld tw;
    RemoteConfig& rc = tw->GetSystem<RemoteConfig>();
    RemoteConfigSettings s;
    s.url = dir.FileUrl("rc.json");
    rc.Configure(s);
    {
      // The local task handle ends with this block, so from here on only the client's side can
      // keep the fetch alive.
      SdkTask<> fetch = rc.FetchAsync(0);
      fetch.ContinueWithOnMainThread([keep = std::move(sentinel)](const SdkTask<>&) {});
    }
    // The answer is read and waits for a frame that never comes.
    ASSERT_TRUE(rc.WaitForWorkerIdle(std::chrono::seconds(5)));
  }
  EXPECT_TRUE(watch.expired()) << "the unfinished fetch and its continuation outlived the world";
}

TEST_F(RemoteConfigTest, ContinuationsRunOnTheMainLoopNeverInsideTheCall) {
  SdkTask<> defaults = client().SetDefaultsAsync({{"A", true}});
  // Completes the task first, so the continuation below is attached to one that has nothing left
  // to wait for.
  ASSERT_TRUE(Finish(defaults));
  bool ran = false;
  defaults.ContinueWithOnMainThread([&](const SdkTask<>&) { ran = true; });
  EXPECT_FALSE(ran) << "even a finished task continues from the frame";
  tw.Step();
  EXPECT_TRUE(ran);
}

}  // namespace
