#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

// The debug log: plain lines with a level, through spdlog. Game diagnostics ("GoingForPlayer") are Info.
class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Parses "trace", "debug", "info", "warn", "error" or "off"; false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel& out);

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
};

// Collects every line written while it lives (tests read the game's diagnostics through it).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<std::string> lines_;
};

}  // namespace engine
