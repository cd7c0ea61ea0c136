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

// Much of what the log shows comes from outside: file names, keys and values of files and of the
// remote-configuration answer. Each message is one line of plain text: control characters (a newline would start
// a forged line, an escape sequence would rewrite the terminal) are written as escapes, and a message is cut at
// kMaxLineBytes.
constexpr size_t kMaxLineBytes = 4096;

std::string OneLine(std::string_view message) {
  std::string out;
  out.reserve(std::min(message.size(), kMaxLineBytes) + 16);
  size_t i = 0;
  for (; i < message.size() && out.size() < kMaxLineBytes; ++i) {
    const auto c = static_cast<unsigned char>(message[i]);
    const bool c1 = c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(message[i + 1]) <= 0x9F;  // U+0080-U+009F, the C1 controls
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += fmt::format("\\x{:02x}", c);
    } else if (c1) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(message[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < message.size()) {
    // Cut between characters, not inside one.
    while (i > 0 && i < message.size() && (static_cast<unsigned char>(message[i]) & 0xC0) == 0x80) {
      --i;
      out.pop_back();
    }
    out += fmt::format(" ... ({} more bytes)", message.size() - i);
  }
  return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = state();
  const bool printed = level >= s.level && level != LogLevel::Off;
  if (!printed && s.captures.empty()) return;
  const std::string message = OneLine(text);
  // Captures see every line, whatever the printed level, so tests do not depend on --log-level.
  for (LogCapture* c : s.captures) c->lines_.push_back(fmt::format("[{}] {}", Name(level), message));
  if (printed) s.logger->log(ToSpd(level), "{}", message);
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
