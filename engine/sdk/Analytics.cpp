/*
 * Turns each analytics event into one JSON line, keeps the event in a bounded in-memory list and
 * appends the line to a file. The file is opened lazily by the first event after a directory is
 * set, and write errors change only what is logged, not the flow of the game.
 */
#include "engine/sdk/Analytics.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sdk/UtcClock.h"

namespace engine::sdk {

Analytics::Analytics(World& world) : world_(world) {}

void Analytics::SetDataDirectory(const std::filesystem::path& directory) {
  // Closing here makes the next event open the new path. If the directory cannot be created the
  // path is still set, so each event tries again.
  file_.close();
  writeFailing_ = false;
  path_.clear();
  if (directory.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) Log::Error("analytics: cannot create {}: {}", directory.string(), error.message());
  path_ = directory / kFileName;
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
  AnalyticsEvent event{std::string(name), std::move(parameters), world_.time().realtimeSinceStartup()};
  // The line is built before the event is moved into recent_.
  const std::string line = ToJsonLine(event, FormatUtc(world_.GetSystem<UtcClock>().Now()));
  recent_.push_back(std::move(event));
  if (recent_.size() > kRecentEvents) recent_.pop_front();
  Append(line);
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event, std::string_view utc) {
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["time"] = event.time;
  if (!utc.empty()) line["utc"] = utc;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Parameter& p : event.parameters) {
    // Visiting the variant keeps the JSON type: the integer 3 is written as 3, the string as "3".
    // A repeated name keeps its last value.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  line["params"] = std::move(params);
  // Invalid UTF-8 in a name is replaced rather than thrown: analytics must never break the game.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::Append(const std::string& line) {
  if (path_.empty()) {
    if (!warnedNoDirectory_) Log::Debug("analytics: no data directory, events are kept in memory");
    warnedNoDirectory_ = true;
    return;
  }
  if (!file_.is_open()) file_.open(path_, std::ios::app | std::ios::binary);
  if (file_.is_open()) {
    file_ << line << '\n';
    // Flushed per event so that a failed write shows in the stream state checked next.
    file_.flush();
  }
  const bool ok = file_.is_open() && file_.good();
  if (!ok) {
    if (!writeFailing_) Log::Error("analytics: cannot write to {}", path_.string());
    file_.close();  // reopened at the next event: the disk may have come back
    file_.clear();
  } else if (writeFailing_) {
    Log::Info("analytics: writing to {} again", path_.string());
  }
  writeFailing_ = !ok;
}

}  // namespace engine::sdk
