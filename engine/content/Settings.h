#pragma once

// What is not scene data: the data directory, the log level, the ad unit ids, the SDK key, the remote-config URL.
// Read in layers, later ones winning: content/settings.json, then the user's <data dir>/settings.json, then
// "key=value" overrides from the command line. Nested objects in a file give dotted keys ("ads.bannerUnitId").
//
// Keys that name secrets (any key containing "key", "secret", "token", "password" or "unit", such as the ad
// unit ids and the SDK key) are never logged: use RedactedDump() to show the settings.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"

namespace engine::content {

class Settings {
 public:
  // The process-wide settings.
  static Settings& Get();

  // Merges a settings file (a JSON object). False, with the reasons in `error` (one a line), when it is bad; a
  // missing file is fine when `optional`.
  bool LoadFile(const std::filesystem::path& file, bool optional, std::string* error = nullptr);
  // "key=value".
  bool ApplyOverride(std::string_view keyEqualsValue, std::string* error = nullptr);
  void Set(std::string key, std::string value);
  void Clear();

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;

  static bool IsSecret(std::string_view key);
  // Every setting as "key = value" lines, sorted, with secrets shown as "<hidden>".
  std::string RedactedDump() const;

  // Where the preference store and other per-user files live: the "dataDir" setting, else
  // $XDG_DATA_HOME/sneakout, else ~/.local/share/sneakout (else ./sneakout-data when there is no home).
  std::filesystem::path DataDir() const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The usual start-up: content/settings.json, the user file, then the command line's key=value overrides; applies
// "logLevel" and "contentDir". False, with every reason in `error`, when something is bad (the good parts still
// apply).
bool LoadStandardSettings(const std::vector<std::string>& overrides, std::string* error = nullptr);

// Whether `text` is a good value of a setting with bounds (remoteConfig.timeoutSeconds 0.1-600,
// remoteConfig.pollSeconds 1-86400; any other key is good); false with the reason in `why`.
bool CheckBoundedNumber(std::string_view key, std::string_view text, std::string& why);

// Issues of a settings file, for validation.
void CheckSettingsFile(const std::filesystem::path& file, std::vector<ContentIssue>& issues);

}  // namespace engine::content
