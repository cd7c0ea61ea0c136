#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/World.h"

namespace engine::sdk {

// One parameter of an analytics event: a name and a string, integer, double or bool value.
struct Parameter {
  using Value = std::variant<std::string, int64_t, double, bool>;

  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, bool v) : name(std::move(n)), value(v) {}

  std::string name;
  Value value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<Parameter> parameters;  // in the order they were given
  double time = 0;                    // real seconds since the game started
};

// The analytics client. Each event is appended at once as one JSON line to `analytics.jsonl` in the data
// directory, parameters in their given order:
//   {"event":"ad_impression","time":12.5,"utc":"2024-05-01 12:00:00 UTC","params":{"ad_platform":"...",...}}
// Without a data directory events are kept in memory only. A write that fails is logged and the game goes on;
// LogEvent never throws.
class Analytics final : public WorldSystem {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kRecentEvents = 1024;

  explicit Analytics(World& world);

  // Creates the directory if needed; an empty path keeps events in memory only.
  void SetDataDirectory(const std::filesystem::path& directory);
  const std::filesystem::path& filePath() const { return path_; }

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::vector<Parameter> parameters);

  // The most recent events (the last kRecentEvents), oldest first.
  const std::deque<AnalyticsEvent>& recentEvents() const { return recent_; }

  static std::string ToJsonLine(const AnalyticsEvent& event, std::string_view utc = {});

 private:
  void Append(const std::string& line);

  World& world_;
  std::filesystem::path path_;
  std::ofstream file_;
  bool writeFailing_ = false;  // one log line per run of failures, not one per event
  bool warnedNoDirectory_ = false;
  std::deque<AnalyticsEvent> recent_;
};

}  // namespace engine::sdk
