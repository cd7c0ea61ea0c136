/*
 * Runs the remote-config client through a chain of asynchronous tasks, where the continuation of
 * one step starts the next, so a step that is not reached leaves the later ones undone. Two views
 * of the switches exist: the client, which GetBool reads, and the list in remoteConfigs, which
 * supplies the defaults and is refreshed by DD after a successful fetch. A pushed update takes its
 * own shorter path and only activates the new values in the client.
 */
#include "game/services/RemoteConfigHandler.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/UtcClock.h"

using engine::sdk::ConfigUpdateError;
using engine::sdk::DependencyStatus;
using engine::sdk::LastFetchStatus;
using engine::sdk::RemoteConfig;
using engine::sdk::SdkTask;

RemoteConfig& RemoteConfigHandler::client() const { return world().GetSystem<RemoteConfig>(); }

bool RemoteConfigHandler::GetBool(std::string_view key) {
  // Reads the client and not remoteConfigs, so a value activated by a pushed update is seen here
  // although the list still holds the older one.
  return engine::World::Current().GetSystem<RemoteConfig>().GetValue(key).BooleanValue();
}

void RemoteConfigHandler::Start() {
  // The task may finish after this component is gone, so the continuation holds a Ref and tests it
  // before touching any member. The other continuations follow the same pattern.
  engine::Ref<RemoteConfigHandler> self = this;
  client().CheckAndFixDependenciesAsync().ContinueWithOnMainThread([self](const SdkTask<DependencyStatus>& task) {
    if (!self) return;
    const DependencyStatus status = task.Result();
    self->dependencyStatus = static_cast<int32_t>(status);
    if (status == DependencyStatus::Available) {
      self->InitializeRemoteConfig();
    } else {
      engine::Log::Error("Could not resolve all remote-config dependencies: {}",
                         engine::sdk::DependencyStatusName(status));
    }
  });
}

void RemoteConfigHandler::OnDestroy() {
  // Zero means that no listener was registered, which is the case when the chain ended before the
  // defaults were installed. Clearing the id keeps a second call from removing the listener twice.
  if (listenerId_ != 0) client().RemoveOnConfigUpdateListener(listenerId_);
  listenerId_ = 0;
}

void RemoteConfigHandler::InitializeRemoteConfig() {
  std::vector<std::pair<std::string, RemoteConfig::DefaultValue>> defaults;
  for (const Config& config : remoteConfigs.configs) defaults.emplace_back(config.key, config.value);
  engine::Ref<RemoteConfigHandler> self = this;
  client().SetDefaultsAsync(std::move(defaults)).ContinueWithOnMainThread([self](const SdkTask<>&) {
    if (!self) return;
    engine::Log::Info("RemoteConfig configured and ready!");
    // Registered only once the defaults are in place, and the id is kept because OnDestroy needs
    // it to unregister.
    self->listenerId_ = self->client().AddOnConfigUpdateListener(
        [self](RemoteConfig& sender, const engine::sdk::ConfigUpdateEventArgs& args) {
          if (self) self->ConfigUpdateListenerEventHandler(sender, args);
        });
    self->FetchDataAsync();
  });
}

SdkTask<> RemoteConfigHandler::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  SdkTask<> fetch = client().FetchAsync(0);  // cache lifetime zero: always ask the server
  engine::Ref<RemoteConfigHandler> self = this;
  fetch.ContinueWithOnMainThread([self](const SdkTask<>& task) {
    if (self) self->FetchComplete(task);
  });
  return fetch;
}

void RemoteConfigHandler::LogActivated() const {
  engine::Log::Info("Remote data loaded and ready (last fetch time {}).",
                    engine::sdk::FormatUtc(client().Info().fetchTime));
}

void RemoteConfigHandler::FetchComplete(const SdkTask<>& task) {
  // Completion is asked about last, so a canceled or faulted task is not logged as a success.
  // These branches only log; the switch below decides what happens next.
  if (task.IsCanceled()) {
    engine::Log::Info("Fetch canceled.");
  } else if (task.IsFaulted()) {
    engine::Log::Info("Fetch encountered an error.");
  } else if (task.IsCompleted()) {
    engine::Log::Info("Fetch completed successfully!");
  }

  const engine::sdk::ConfigInfo& info = client().Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::sdk::FetchFailureReason::Throttled) {
        engine::Log::Info("Fetch throttled until {}", engine::sdk::FormatUtc(info.throttledEndTime));
      } else {
        engine::Log::Info("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Success: {
      engine::Ref<RemoteConfigHandler> self = this;
      // DD must wait for the activation, since before it the client still answers with the earlier
      // values.
      client().ActivateAsync().ContinueWithOnMainThread([self](const SdkTask<bool>&) {
        if (!self) return;
        self->LogActivated();
        self->DD();
      });
      break;
    }
  }
}

// Copies the client's answer for each listed key back into the list, logging it on the way. Keys
// that are not in the list are not added.
void RemoteConfigHandler::DD() {
  for (Config& config : remoteConfigs.configs) {
    const bool value = client().GetValue(config.key).BooleanValue();
    engine::Log::Info("{}: {}", config.key, value ? "True" : "False");
    config.value = value;
  }
}

void RemoteConfigHandler::ConfigUpdateListenerEventHandler(RemoteConfig& sender,
                                                           const engine::sdk::ConfigUpdateEventArgs& args) {
  if (args.error != ConfigUpdateError::None) {
    engine::Log::Info("Error occurred while listening: {}", engine::sdk::ConfigUpdateErrorName(args.error));
    // After an error nothing is activated, so the values in use stay as they were.
    return;
  }
  // The keys come from the server: a few of them name the update well enough, however many there are.
  constexpr size_t kKeysShown = 20;
  // With 25 updated keys, 20 are listed and the text ends in " and 5 more"; with 20 or fewer that
  // ending is empty.
  const size_t shown = std::min(args.updatedKeys.size(), kKeysShown);
  const std::string more =
      shown < args.updatedKeys.size() ? fmt::format(" and {} more", args.updatedKeys.size() - shown) : "";
  engine::Log::Info("Auto-fetch has received a new config. Updated keys: {}{}",
                    fmt::join(args.updatedKeys.begin(), args.updatedKeys.begin() + static_cast<long>(shown), ", "),
                    more);
  engine::Ref<RemoteConfigHandler> self = this;
  // Reads see the new values from here on; remoteConfigs keeps those of the first activation.
  sender.ActivateAsync().ContinueWithOnMainThread([self](const SdkTask<bool>&) {
    if (self) self->LogActivated();
  });
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT_RECORD(Config, [](auto& r) {
  r.Field("key", &Config::key);
  r.Field("value", &Config::value);
});

SNEAK_REFLECT_RECORD(RemoteConfigs, [](auto& r) { r.Field("configs", &RemoteConfigs::configs); });

SNEAK_REFLECT(RemoteConfigHandler, [](auto& r) { r.Field("remoteConfigs", &RemoteConfigHandler::remoteConfigs); });
