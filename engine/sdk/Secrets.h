#pragma once

#include <string>
#include <string_view>

namespace engine::sdk {

// The SDK key, the ad unit ids and the test-device ids come from the settings file and must never reach the
// debug log. Whoever receives one registers it here, and every log line the SDK layer writes passes
// through Redact, which masks each registered value. Thread-safe: the remote-config worker logs too.
class Secrets {
 public:
  // Values shorter than 4 characters are not registered: masking them would mangle ordinary words.
  static void Register(std::string_view value);
  static std::string Redact(std::string_view line);
  // A URL without its query string and user info, which may hold an API key.
  static std::string RedactUrl(std::string_view url);
  static void ClearForTesting();
};

}  // namespace engine::sdk
