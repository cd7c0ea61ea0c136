/*
 * Sends named events to the analytics system of the current world and builds the per-level names;
 * the two builders only join text, so nothing is sent until their result goes to LogEvent.
 */
#include "game/services/GameAnalytics.h"

#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "game/services/AdsManagerWrapper.h"

void GameAnalytics::LogEvent(std::string_view name) {
  if (!AdsManagerWrapper::Instance) return;
  engine::World::Current().GetSystem<engine::sdk::Analytics>().LogEvent(name);
}

std::string GameAnalytics::LevelModeEvent(int level, std::string_view suffix) {
  return "Pibo_Level_" + std::to_string(level) + std::string(suffix);
}

std::string GameAnalytics::ClassicEvent(int mode, int level, std::string_view suffix) {
  return "Mode0" + std::to_string(mode) + "_Level0" + std::to_string(level) + std::string(suffix);
}
