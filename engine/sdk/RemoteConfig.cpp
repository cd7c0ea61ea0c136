/*
 * Reads a JSON object of settings from a URL on a worker and serves its values by key. ReadUrl
 * does the transfer and parsing on the worker and posts the result to queue_, which BeginFrame
 * drains, so fetched values and fetch status change only on the main loop. An answer lands in
 * fetched_ and reaches GetValue only once ActivateAsync copies it to active_; defaults_ fill in
 * for keys that are missing there. While listeners are registered, BeginFrame also polls the same
 * URL and tells them which keys changed.
 */
#include "engine/sdk/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/sdk/Secrets.h"
#include "engine/sdk/UrlFetch.h"

namespace engine::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::string_view ConfigUpdateErrorName(ConfigUpdateError error) {
  switch (error) {
    case ConfigUpdateError::None: return "None";
    case ConfigUpdateError::StreamError: return "ConfigUpdateStreamError";
    case ConfigUpdateError::MessageInvalid: return "ConfigUpdateMessageInvalid";
    case ConfigUpdateError::NotFetched: return "ConfigUpdateNotFetched";
    case ConfigUpdateError::Unavailable: return "ConfigUpdateUnavailable";
  }
  return "Unknown";
}

// ---- values ----

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Any text outside this list, such as "2" or "enabled", reads as false.
bool ConfigValue::BooleanValue() const {
  const std::string v = Lower(data_);
  return v == "1" || v == "true" || v == "t" || v == "yes" || v == "y" || v == "on";
}

// Tries the whole text as an integer, then falls back to a double cut toward zero: "42" gives 42,
// "3.7" gives 3, "1e3" gives 1000 and "abc" gives 0.
int64_t ConfigValue::LongValue() const {
  int64_t out = 0;
  const auto [end, error] = std::from_chars(data_.data(), data_.data() + data_.size(), out);
  if (error == std::errc() && end == data_.data() + data_.size()) return out;
  const double d = DoubleValue();
  // The bounds lie just inside the int64_t range, so the cast is defined. NaN fails both
  // comparisons and becomes 0.
  return d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0;
}

double ConfigValue::DoubleValue() const {
  double out = 0;
  const auto [end, error] = std::from_chars(data_.data(), data_.data() + data_.size(), out);
  // The text must be used up completely: "1.5x", a leading space or a leading plus sign all give
  // 0.
  return error == std::errc() && end == data_.data() + data_.size() ? out : 0;
}

// ---- the client ----

RemoteConfig::RemoteConfig(World& world) : world_(world) { InitUrlFetch(); }

// An answer still waiting for the next frame holds its task, and the task holds the queue: the worker is
// stopped first so that nothing more arrives, then the waiting answers are dropped, which breaks that circle.
RemoteConfig::~RemoteConfig() {
  worker_.Stop();
  queue_->Clear();
}

void RemoteConfig::Configure(RemoteConfigSettings settings) { settings_ = std::move(settings); }

double RemoteConfig::Now() const { return world_.clock().Now(); }

UtcClock::TimePoint RemoteConfig::UtcNow() const { return world_.GetSystem<UtcClock>().Now(); }

void RemoteConfig::BeginFrame() {
  // Drained first, so a finished poll has updated pollInFlight_ and nextPoll_ before the check
  // below. Without listeners no poll is started, and there is at most one in flight.
  queue_->Drain();
  if (listeners_.empty() || pollInFlight_ || Now() < nextPoll_) return;
  pollInFlight_ = true;
  ReadUrl([this](ReadResult result) { FinishPoll(std::move(result)); });
}

// Waits for the worker alone; what it has posted still runs only when BeginFrame drains the queue.
bool RemoteConfig::WaitForWorkerIdle(std::chrono::milliseconds timeout) { return worker_.WaitIdle(timeout); }

SdkTask<DependencyStatus> RemoteConfig::CheckAndFixDependenciesAsync() {
  SdkTask<DependencyStatus> task(queue_);
  const DependencyStatus status = settings_.dependencyStatus;
  // Answered through the queue so the task completes on a later drain, not before the caller has
  // received it.
  queue_->Post([task, status] { task.SetResult(status); });
  return task;
}

SdkTask<> RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, DefaultValue>> defaults) {
  Values values;
  // Defaults are stored as text like remote values, so both go through the same conversions: true
  // becomes "true" and 0.5 becomes "0.5". A key given twice keeps its last value.
  for (auto& [key, value] : defaults) {
    std::string text = std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>)
            return v ? "true" : "false";
          else if constexpr (std::is_same_v<V, std::string>)
            return v;
          else
            return nlohmann::json(v).dump();
        },
        value);
    values[key] = std::move(text);
  }
  SdkTask<> task = NewTask();
  queue_->Post([this, task, values = std::move(values)]() mutable {
    // Replaces the whole set rather than merging, and only when the queue is drained, so GetValue
    // sees the old defaults until then.
    defaults_ = std::move(values);
    task.SetResult({});
  });
  return task;
}

SdkTask<> RemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  SdkTask<> task = NewTask();
  // Checked before the throttle, so an answer from cache uses up none of the allowed fetches. An
  // expiration of 0 forces a fetch. The test against min() avoids an overflowing subtraction. A
  // poll that brought changes also sets fetchTime and so counts as fresh.
  if (hasFetched_ && cacheExpirationSeconds > 0 && info_.fetchTime != UtcClock::TimePoint::min() &&
      std::chrono::duration<double>(UtcNow() - info_.fetchTime).count() < cacheExpirationSeconds) {
    queue_->Post([task] { task.SetResult({}); });  // the cached values are fresh enough
    return task;
  }
  if (Throttled()) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.failureMessage = "throttled";
    Log::Warn("remote config: fetch throttled until {}", FormatUtc(info_.throttledEndTime));
    queue_->Post([task] { task.SetError("throttled"); });
    return task;
  }
  info_.lastFetchStatus = LastFetchStatus::Pending;
  ReadUrl([this, task](ReadResult result) { FinishFetch(task, std::move(result)); });
  return task;
}

// Sliding-window limit that also records the fetch it lets through, so it must be called once per
// real fetch; a fetch that later fails still counts. With a limit of 2 and a 60 second window,
// fetches at 0 and 10 make a call at 30 wait 0 + 60 - 30 = 30 seconds. A limit of 0 or less turns
// it off.
bool RemoteConfig::Throttled() {
  const double now = Now();
  std::erase_if(recentFetches_, [&](double t) { return now - t >= settings_.throttleWindowSeconds; });
  if (settings_.throttleLimit > 0 && static_cast<int>(recentFetches_.size()) >= settings_.throttleLimit) {
    // Times are appended in order, so the front is the oldest and the first to leave the window.
    const double waitSeconds = recentFetches_.front() + settings_.throttleWindowSeconds - now;
    info_.throttledEndTime = UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                            std::chrono::duration<double>(waitSeconds));
    return true;
  }
  recentFetches_.push_back(now);
  return false;
}

namespace {

// A file:// answer is read only from a regular file: a pipe would block the transfer (and the game's quit, which
// waits for the worker) and a device would feed it without end.
std::string NotAFile(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return {};
  std::error_code ec;
  // Follows symbolic links, so a link to a pipe is judged as the pipe.
  const auto status = std::filesystem::status(url.substr(kScheme.size()), ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return {};  // the transfer says it is missing
  if (status.type() == std::filesystem::file_type::directory) return "is a directory, not a file";
  if (status.type() != std::filesystem::file_type::regular) {
    return "is not a regular file (a device, a pipe or a socket is never read)";
  }
  return {};
}

}  // namespace

void RemoteConfig::ReadUrl(std::function<void(ReadResult)> onMain) {
  // URL and timeout are copied on the main loop because Configure may replace settings_ while the
  // worker is running.
  const std::string url = settings_.url;
  const double timeout = settings_.fetchTimeoutSeconds;
  std::shared_ptr<MainThreadQueue> queue = queue_;
  // The flag belongs to worker_, which the destructor stops before it is destroyed, so the pointer
  // holds for the length of the transfer.
  const std::atomic<bool>* cancel = &worker_.stopping();
  worker_.Post([url, timeout, queue, cancel, onMain = std::move(onMain)] {
    ReadResult result;
    if (url.empty()) {
      result.error = "no remote-config URL is set";
    } else if (std::string why = NotAFile(url); !why.empty()) {
      result.error = Secrets::RedactUrl(url) + ": " + why;
    } else {
      UrlFetchResult fetched = FetchUrl(url, timeout, *cancel);
      result = fetched.ok ? Parse(fetched.body) : ReadResult{false, {}, std::move(fetched.error)};
    }
    // onMain touches this object's state, so it is handed back to the main loop instead of being
    // called here.
    queue->Post([onMain, result = std::move(result)]() mutable { onMain(std::move(result)); });
  });
}

// The answer is read as every JSON the game reads: an answer nested deeper than a file may be, or holding a NUL
// byte, is refused before anything walks it (writing a value out again recurses once per level).
RemoteConfig::ReadResult RemoteConfig::Parse(const std::string& body) {
  ReadResult result;
  std::vector<content::ContentIssue> issues;
  std::optional<content::Json> parsed = content::ParseJson(body, "the answer", issues);
  if (!parsed) {
    result.error = issues.empty() ? "the answer is not JSON" : issues.front().ToString();
    return result;
  }
  content::Json json = std::move(*parsed);
  // Accepts both {"entries": {"a": 1}} and a bare {"a": 1}.
  if (json.is_object() && json.contains("entries") && json["entries"].is_object()) {
    // The temporary takes the child out first; assigning it directly would overwrite the parent
    // that owns it.
    json = content::Json(std::move(json["entries"]));
  }
  if (!json.is_object()) {
    result.error = "the answer is not a JSON object";
    return result;
  }
  for (const auto& [key, value] : json.items()) {
    // Strings are stored without quotes and other values as JSON text: "x" becomes x, true becomes
    // true and a nested object becomes its compact JSON.
    result.values[key] = value.is_string() ? value.get<std::string>()
                                           : value.dump(-1, ' ', false, content::Json::error_handler_t::replace);
  }
  result.ok = true;
  return result;
}

// Completes a fetch on the main loop. A failure leaves fetched_ and the activation flag alone, so
// earlier values can still be activated. The status is written before the task completes, so
// whoever waits on it reads the new state.
void RemoteConfig::FinishFetch(const SdkTask<>& task, ReadResult result) {
  if (!result.ok) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    info_.failureMessage = result.error;
    Log::Warn("remote config: fetch failed: {}", result.error);
    task.SetError(result.error);
    return;
  }
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.lastFetchFailureReason = FetchFailureReason::None;
  info_.failureMessage.clear();
  info_.fetchTime = UtcNow();
  fetched_ = std::move(result.values);
  hasFetched_ = true;
  fetchedIsNew_ = true;
  task.SetResult({});
}

SdkTask<bool> RemoteConfig::ActivateAsync() {
  SdkTask<bool> task(queue_);
  queue_->Post([this, task] {
    // True only when the values really differ, so fetching the same content again reports no
    // change.
    const bool changed = fetchedIsNew_ && fetched_ != active_;
    // Copied rather than moved, since FinishPoll still compares later answers with fetched_.
    if (fetchedIsNew_) active_ = fetched_;
    fetchedIsNew_ = false;
    task.SetResult(changed);
  });
  return task;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

int RemoteConfig::AddOnConfigUpdateListener(UpdateListener listener) {
  // The first listener starts a fresh cycle: its first poll comes after a full interval, and an
  // earlier failure no longer silences the next one. Later listeners join the running cycle.
  if (listeners_.empty()) {
    nextPoll_ = Now() + settings_.updatePollSeconds;
    pollFailing_ = false;
  }
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void RemoteConfig::RemoveOnConfigUpdateListener(int id) {
  std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

void RemoteConfig::FinishPoll(ReadResult result) {
  pollInFlight_ = false;
  // Counted from the answer, not the request, so a slow server stretches the cycle instead of
  // causing back-to-back polls.
  nextPoll_ = Now() + settings_.updatePollSeconds;
  ConfigUpdateEventArgs args;
  if (!result.ok) {
    // Only the first failure in a row is logged and passed on; a successful poll ends the run.
    if (pollFailing_) return;
    pollFailing_ = true;
    Log::Warn("remote config: listening for updates failed: {}", result.error);
    args.error = ConfigUpdateError::StreamError;
  } else {
    pollFailing_ = false;
    // Compared with what was fetched last, or with what is in use when nothing has been fetched yet.
    const Values& before = hasFetched_ ? fetched_ : active_;
    // Collects new, altered and vanished keys, each once and sorted. From {a:1, b:2} to {b:3, c:4}
    // it holds a, b and c.
    std::set<std::string> changed;
    for (const auto& [key, value] : result.values) {
      auto it = before.find(key);
      if (it == before.end() || it->second != value) changed.insert(key);
    }
    for (const auto& [key, value] : before) {
      if (!result.values.contains(key)) changed.insert(key);
    }
    if (changed.empty()) return;
    // before may refer to fetched_ itself, so this move has to follow both comparisons. The new
    // values stay out of GetValue until ActivateAsync.
    fetched_ = std::move(result.values);
    hasFetched_ = true;
    fetchedIsNew_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.failureMessage.clear();
    info_.fetchTime = UtcNow();
    args.updatedKeys.assign(changed.begin(), changed.end());
  }
  // Iterates over a copy so a listener may add or remove listeners; one removed during this round
  // is still called once more.
  auto snapshot = listeners_;
  for (auto& [id, listener] : snapshot) listener(*this, args);
}

}  // namespace engine::sdk
