/*
 * Keeps the settings as one flat map from dotted key to text; a getter turns the text into a
 * number or boolean only when asked and returns the caller's fallback when it does not parse. JSON
 * files go through ParseSettingsJson, which flattens and checks them in a temporary map before
 * merging, while command-line text enters the same map through ApplyOverride. A later write
 * replaces an earlier one, so the order of calls in LoadStandardSettings decides which layer wins.
 */
#include "engine/content/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Number settings a bad value of which would break something quietly: a fetch timeout of -1, "nan" or 1e300
// turns the timeout off, a poll every 0 seconds fetches every frame.
struct BoundedNumber {
  std::string_view key;
  double min, max;
  std::string_view unit;
};
// Both limits are inclusive, so a timeout of exactly 0.1 or 600 passes. A key added here is
// checked in settings files and by CheckBoundedNumber without further code.
constexpr BoundedNumber kBoundedNumbers[] = {
    {"remoteConfig.timeoutSeconds", 0.1, 600, "seconds"},
    {"remoteConfig.pollSeconds", 1, 86400, "seconds"},
};

// "%g" drops trailing zeros, so messages say 600 and 0.1 where std::to_string would give
// 600.000000 and 0.100000.
std::string ShownNumber(double v) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%g", v);
  return digits;
}

// Flattens a settings object into dotted keys; false (with the path in `badPath`) for arrays and nulls.
bool Flatten(const Json& j, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out,
             std::string& badPath, std::string& found) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    // {"ads": {"bannerUnitId": "x"}} becomes "ads.bannerUnitId". The empty prefix marks the top
    // level, which gets no leading dot.
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const Json& v = it.value();
    if (v.is_object()) {
      if (!Flatten(v, key, out, badPath, found)) return false;
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (v.is_boolean() || v.is_number()) {
      // dump() writes true as "true" and 5 as "5", the same text a command-line override would
      // hold, so the getters need not know which layer a value came from.
      out[key] = v.dump();
    } else {
      badPath = "/" + key;
      for (char& c : badPath) c = c == '.' ? '/' : c;
      found = Describe(v);
      // Entries flattened before the bad one stay in `out`, so the caller must pass a scratch map
      // if it wants all or nothing.
      return false;
    }
  }
  return true;
}

// Fails in two degrees. A wrong shape or an unknown logLevel returns before the merge, so nothing
// of the file reaches `out`; a number out of bounds loses only its own key, yet the result is
// still false.
bool ParseSettingsJson(const Json& j, const std::string& display, std::map<std::string, std::string, std::less<>>& out,
                       std::vector<ContentIssue>& issues) {
  if (!j.is_object()) {
    issues.push_back({display, "/", "expected an object of settings, found " + Describe(j)});
    return false;
  }
  std::string badPath, found;
  std::map<std::string, std::string, std::less<>> values;
  if (!Flatten(j, "", values, badPath, found)) {
    issues.push_back({display, badPath, "expected a string, number, true/false or an object, found " + found});
    return false;
  }
  if (auto it = values.find("logLevel"); it != values.end()) {
    LogLevel level;
    if (!Log::ParseLevel(it->second, level)) {
      issues.push_back(
          {display, "/logLevel", "expected one of trace, debug, info, warn, error, off, found \"" + it->second + "\""});
      return false;
    }
  }
  // A number out of its bounds is left out (the default stays); the file's other settings apply.
  bool ok = true;
  for (const BoundedNumber& bounded : kBoundedNumbers) {
    auto it = values.find(bounded.key);
    if (it == values.end()) continue;
    std::string why;
    if (!CheckBoundedNumber(bounded.key, it->second, why)) {
      std::string path = "/" + std::string(bounded.key);
      std::replace(path.begin(), path.end(), '.', '/');
      issues.push_back({display, path, why});
      // With the key gone from the scratch map, the merge below leaves whatever an earlier layer
      // put in `out` for it.
      values.erase(it);
      ok = false;
    }
  }
  for (auto& [k, v] : values) out[k] = v;
  return ok;
}

}  // namespace

// Keys outside the table pass whatever their text. For the others the whole text must be a number
// within the limits: "30s" stops the parse early, 1e300 is above the maximum, and "nan" fails
// because both comparisons with it are false.
bool CheckBoundedNumber(std::string_view key, std::string_view text, std::string& why) {
  for (const BoundedNumber& bounded : kBoundedNumbers) {
    if (bounded.key != key) continue;
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error == std::errc() && end == text.data() + text.size() && v >= bounded.min && v <= bounded.max) {
      return true;
    }
    // The quoted value is cut to 40 characters so that a huge string cannot flood the message.
    why = "expected a number of " + std::string(bounded.unit) + " from " + ShownNumber(bounded.min) + " to " +
          ShownNumber(bounded.max) + ", found \"" + std::string(text.substr(0, 40)) + "\"";
    return false;
  }
  return true;
}

// Built on the first call. Other Settings objects may exist beside it, such as the scratch one in
// LoadStandardSettings, and share nothing with it.
Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

// Merges into the values already held, so keys the file does not mention survive. False does not
// mean that nothing was loaded: settings beside an out-of-range number are already in place. On
// success `error` is left as it was.
bool Settings::LoadFile(const fs::path& file, bool optional, std::string* error) {
  std::error_code ec;
  if (optional && !fs::exists(file, ec)) return true;
  std::vector<ContentIssue> issues;
  auto json = ReadJsonFile(file, issues);
  if (json) ParseSettingsJson(*json, DisplayName(file), values_, issues);
  if (!issues.empty() && error) {
    error->clear();
    for (const auto& issue : issues) {
      if (!error->empty()) error->push_back('\n');
      error->append(issue.ToString());
    }
  }
  return issues.empty();
}

// Splits at the first '=', so "url=a=b" sets "url" to "a=b", and "name=" stores an empty text.
// "=x" is refused for want of a key.
bool Settings::ApplyOverride(std::string_view keyEqualsValue, std::string* error) {
  size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    if (error) *error = "a setting override is key=value, found \"" + std::string(keyEqualsValue) + "\"";
    return false;
  }
  std::string key(keyEqualsValue.substr(0, eq));
  std::string value(keyEqualsValue.substr(eq + 1));
  if (key == "logLevel") {
    LogLevel level;
    if (!Log::ParseLevel(value, level)) {
      if (error) *error = "logLevel is one of trace, debug, info, warn, error, off";
      return false;
    }
  }
  Set(std::move(key), std::move(value));
  return true;
}

void Settings::Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
void Settings::Clear() { values_.clear(); }

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

// The whole text must be an integer that fits: "12px", "12.5", " 12", "+12" and an overflowing
// number all give the fallback.
int Settings::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  int v = 0;
  const std::string& s = it->second;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  char* end = nullptr;
  float v = std::strtof(it->second.c_str(), &end);
  // `end` equal to the start means that no digits were read, which catches an empty text; a
  // character left after the number also gives the fallback.
  return end && *end == '\0' && end != it->second.c_str() ? v : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  std::string v = Lower(it->second);
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  return fallback;
}

// Matches anywhere in the key and ignores case, so it hides broadly: "ads.bannerUnitId" is caught
// by "unit", and a harmless "keyboardLayout" by "key".
bool Settings::IsSecret(std::string_view key) {
  std::string k = Lower(key);
  for (std::string_view word : {"key", "secret", "token", "password", "unit"}) {
    if (k.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string Settings::RedactedDump() const {
  std::string out;
  for (const auto& [k, v] : values_) out += k + " = " + (IsSecret(k) ? std::string("<hidden>") : v) + "\n";
  return out;
}

fs::path Settings::DataDir() const {
  if (auto dir = GetString("dataDir"); !dir.empty()) return dir;
  // A relative XDG_DATA_HOME is passed over in favour of HOME, so the location does not shift with
  // the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "sneakout";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/sneakout";
  return fs::path("sneakout-data");
}

// The order of steps carries the meaning: directories from the command line, the content file, the
// user file, then the overrides again on top. A failure is noted and the next step still runs.
bool LoadStandardSettings(const std::vector<std::string>& overrides, std::string* error) {
  Settings& s = Settings::Get();
  std::vector<std::string> errors;
  std::string e;
  // The command line may move the content or data directory, so it is read first for those two.
  Settings cli;
  for (const auto& o : overrides) {
    if (!cli.ApplyOverride(o, &e)) errors.push_back(e);
  }
  if (cli.Has("contentDir")) SetContentDir(cli.GetString("contentDir"));
  if (!s.LoadFile(ContentDir() / "settings.json", true, &e)) errors.push_back(e);
  // The content file is already merged here, so a "dataDir" in it decides where the user file is
  // looked for, unless the command line names one.
  fs::path dataDir = cli.Has("dataDir") ? fs::path(cli.GetString("dataDir")) : s.DataDir();
  if (!s.LoadFile(dataDir / "settings.json", true, &e)) errors.push_back(e);
  // Applied last so that they beat both files. Results are ignored because the first pass over the
  // same strings has already recorded the failures.
  for (const auto& o : overrides) s.ApplyOverride(o);
  // This takes effect after both files were read: the settings.json of the newly chosen directory
  // is not loaded.
  if (s.Has("contentDir") && !cli.Has("contentDir")) SetContentDir(s.GetString("contentDir"));
  LogLevel level;
  if (s.Has("logLevel") && Log::ParseLevel(s.GetString("logLevel"), level)) Log::SetLevel(level);
  if (error) {
    error->clear();
    for (const auto& line : errors) *error += (error->empty() ? "" : "\n") + line;
  }
  return errors.empty();
}

// Parses into a throwaway map, so checking a file leaves the process-wide settings alone.
void CheckSettingsFile(const fs::path& file, std::vector<ContentIssue>& issues) {
  auto json = ReadJsonFile(file, issues);
  if (!json) return;
  std::map<std::string, std::string, std::less<>> values;
  ParseSettingsJson(*json, DisplayName(file), values, issues);
}

}  // namespace engine::content
