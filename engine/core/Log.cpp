#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::vector<LogCapture*> captures;
  LogLevel level = LogLevel::Info;

  LogState() {
    logger = std::make_shared<spdlog::logger>("sneakout", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::trace);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

const char* Name(LogLevel l) {
  switch (l) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = state();
  // Captures see every line, whatever the printed level, so tests do not depend on --log-level.
  for (LogCapture* c : s.captures) c->lines_.push_back(fmt::format("[{}] {}", Name(level), message));
  if (level >= s.level && level != LogLevel::Off) s.logger->log(ToSpd(level), "{}", message);
}

void Log::SetLevel(LogLevel level) { state().level = level; }
LogLevel Log::Level() { return state().level; }

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
      {"trace", LogLevel::Trace},  {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn},
      {"warning", LogLevel::Warn}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (const auto& [name, level] : kNames) {
    if (name == text) {
      out = level;
      return true;
    }
  }
  return false;
}

LogCapture::LogCapture() { state().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace engine
