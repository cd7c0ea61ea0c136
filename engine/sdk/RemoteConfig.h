#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/MainThreadQueue.h"
#include "engine/sdk/SdkTask.h"
#include "engine/sdk/UtcClock.h"
#include "engine/sdk/Worker.h"

namespace engine::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther
};
std::string_view DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
enum class ConfigUpdateError { None, StreamError, MessageInvalid, NotFetched, Unavailable };
std::string_view ConfigUpdateErrorName(ConfigUpdateError error);

// The record of the last fetch.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending: none has finished yet, or one runs
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  std::string failureMessage;                                         // why the last fetch failed
  UtcClock::TimePoint throttledEndTime = UtcClock::TimePoint::min();  // no fetch reaches the server before this
  UtcClock::TimePoint fetchTime = UtcClock::TimePoint::min();         // the last successful fetch
};

// A value as text with typed readers. Booleans read true for "1", "true", "t", "yes", "y" and "on" (any
// case), false for anything else; numbers that do not parse read 0.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string data, ValueSource source) : data_(std::move(data)), source_(source) {}
  bool BooleanValue() const;
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return data_; }
  ValueSource source() const { return source_; }

 private:
  std::string data_;
  ValueSource source_ = ValueSource::StaticValue;
};

struct ConfigUpdateEventArgs {
  ConfigUpdateError error = ConfigUpdateError::None;
  std::vector<std::string> updatedKeys;  // sorted
};

struct RemoteConfigSettings {
  // Where the server values are: a JSON object of key -> bool, number or string (or such an object under
  // "entries"). file:// by default, http:// and https:// work too.
  std::string url;
  double fetchTimeoutSeconds = 10;
  // While someone listens for updates, the URL is read again this often (real seconds).
  double updatePollSeconds = 30;
  // Like a real server, too many fetches in a short time are refused until the window has passed.
  int throttleLimit = 5;
  double throttleWindowSeconds = 60;
  // What the dependency check reports; anything but Available stands for a broken install.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
};

// The remote-configuration client. Reads are synchronous and answer from memory: the activated server value,
// else the installed default, else a static empty value. Fetching and update polling read the URL on a worker
// thread; every asynchronous answer (a task's end, an update) is posted to the main loop and delivered in
// this system's BeginFrame, so listeners and continuations only ever run there.
class RemoteConfig final : public WorldSystem {
 public:
  using DefaultValue = std::variant<bool, int64_t, double, std::string>;
  using UpdateListener = std::function<void(RemoteConfig& sender, const ConfigUpdateEventArgs& args)>;

  explicit RemoteConfig(World& world);
  ~RemoteConfig() override;
  int order() const override { return 40; }
  void BeginFrame() override;

  void Configure(RemoteConfigSettings settings);
  const RemoteConfigSettings& settings() const { return settings_; }

  SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
  // Later entries win over earlier ones with the same key.
  SdkTask<> SetDefaultsAsync(std::vector<std::pair<std::string, DefaultValue>> defaults);
  // Reads the server unless the last successful fetch is younger than `cacheExpirationSeconds`. A failure or
  // a refusal (throttling) faults the task; the info record tells which.
  SdkTask<> FetchAsync(double cacheExpirationSeconds);
  // Makes the fetched values the active ones; the result is true when there was something new to activate.
  SdkTask<bool> ActivateAsync();

  ConfigValue GetValue(std::string_view key) const;
  const ConfigInfo& Info() const { return info_; }

  // Listening starts with the first listener: the URL is polled every `updatePollSeconds`, and when its
  // values differ from the last ones fetched the listeners hear the changed keys (activate to use them).
  // A poll that fails is reported once per run of failures.
  int AddOnConfigUpdateListener(UpdateListener listener);
  void RemoveOnConfigUpdateListener(int id);

  // Blocks until the worker has nothing left to do, at most `timeout`; what it produced is delivered at the
  // next frame. For tests that step frames until an answer arrives.
  bool WaitForWorkerIdle(std::chrono::milliseconds timeout);

 private:
  using Values = std::map<std::string, std::string, std::less<>>;
  struct ReadResult {
    bool ok = false;
    Values values;
    std::string error;
  };

  double Now() const;
  UtcClock::TimePoint UtcNow() const;
  SdkTask<> NewTask() const { return SdkTask<>(queue_); }
  void ReadUrl(std::function<void(ReadResult)> onMain);
  void FinishFetch(const SdkTask<>& task, ReadResult result);
  void FinishPoll(ReadResult result);
  bool Throttled();
  static ReadResult Parse(const std::string& body);

  World& world_;
  RemoteConfigSettings settings_;
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
  Values defaults_;
  Values fetched_;
  bool hasFetched_ = false;
  bool fetchedIsNew_ = false;  // fetched but not yet activated
  Values active_;
  ConfigInfo info_;
  std::vector<double> recentFetches_;  // real times of fetches that reached the server
  std::vector<std::pair<int, UpdateListener>> listeners_;
  int nextListenerId_ = 1;
  double nextPoll_ = 0;
  bool pollInFlight_ = false;
  bool pollFailing_ = false;
  Worker worker_;  // last: joined before anything it might post to goes away
};

}  // namespace engine::sdk
