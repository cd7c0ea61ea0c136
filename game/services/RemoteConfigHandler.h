#pragma once

#include <cstdint>
#include <string_view>

#include "engine/sdk/RemoteConfig.h"
#include "game/core/SingletonDoNotDestroy.h"
#include "game/services/RemoteConfigs.h"

// Starts the remote-configuration client once per run: checks its dependencies, installs the defaults,
// fetches the server's values, activates them, and listens for updates pushed while the game runs.
// Every step continues on the main loop.
class RemoteConfigHandler final : public SingletonDoNotDestroy<RemoteConfigHandler> {
  SNEAK_COMPONENT(RemoteConfigHandler)
 public:
  RemoteConfigs remoteConfigs = RemoteConfigs::GameDefaults();
  int32_t dependencyStatus = static_cast<int32_t>(engine::sdk::DependencyStatus::UnavailableOther);

  void Start() override;
  void OnDestroy() override;

  engine::sdk::SdkTask<> FetchDataAsync();
  void FetchComplete(const engine::sdk::SdkTask<>& task);
  void DD();
  void ConfigUpdateListenerEventHandler(engine::sdk::RemoteConfig& sender,
                                        const engine::sdk::ConfigUpdateEventArgs& args);

  // The client's current value of a switch; anything that is not plainly true reads false.
  static bool GetBool(std::string_view key);

 private:
  void InitializeRemoteConfig();
  engine::sdk::RemoteConfig& client() const;
  void LogActivated() const;

  int listenerId_ = 0;
};
