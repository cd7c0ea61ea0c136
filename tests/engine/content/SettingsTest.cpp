/*
 * Checks how settings from files and key=value arguments are layered, rejected, printed and turned
 * into a data directory. The tests share the one object behind Settings::Get(), so the fixture
 * clears it before and after each of them. A test that loads first writes JSON into a temporary
 * directory, then hands that directory in through the contentDir argument.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Settings.h"

namespace {

namespace fs = std::filesystem;
using engine::content::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() / ("sneak-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    Settings::Get().Clear();
  }
  void TearDown() override {
    Settings::Get().Clear();
    // Loading with contentDir moves the content directory to dir, so it has to be put back or
    // later tests in this process would look in a deleted directory.
    engine::content::SetContentDir(SNEAK_CONTENT_DIR);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(SettingsTest, CommandLineBeatsUserFileBeatsContentFile) {
  std::ofstream(dir / "settings.json") << R"({"logLevel": "info", "remoteConfigUrl": "file:///a",
                                             "ads": {"bannerUnitId": "b-1", "fill": 0.5}})";
  std::ofstream(dir / "data" / "settings.json") << R"({"remoteConfigUrl": "file:///b", "ads": {"fill": 0.9}})";
  std::string error;
  // Trace of ads.fill: 0.5 in the content file, 0.9 in the data directory's file, 0.25 as an
  // argument, and 0.25 wins. ads.bannerUnitId is in the content file alone and survives, so nested
  // objects merge key by key.
  ASSERT_TRUE(engine::content::LoadStandardSettings(
      {"contentDir=" + dir.string(), "dataDir=" + (dir / "data").string(), "ads.fill=0.25"}, &error))
      << error;
  Settings& s = Settings::Get();
  EXPECT_EQ(s.GetString("remoteConfigUrl"), "file:///b");
  EXPECT_FLOAT_EQ(s.GetFloat("ads.fill"), 0.25f);
  EXPECT_EQ(s.GetString("ads.bannerUnitId"), "b-1");
  EXPECT_EQ(s.DataDir(), dir / "data");
  EXPECT_EQ(engine::content::ContentDir(), dir);
}

TEST_F(SettingsTest, BadSettingsAreReportedNotApplied) {
  std::ofstream(dir / "settings.json") << R"({"logLevel": "loud"})";
  std::string error;
  EXPECT_FALSE(engine::content::LoadStandardSettings({"contentDir=" + dir.string(), "novalue"}, &error));
  // Both problems arrive in the same string, so one error does not hide the other.
  EXPECT_NE(error.find("novalue"), std::string::npos) << error;
  EXPECT_NE(error.find("settings.json: /logLevel"), std::string::npos) << error;
  EXPECT_FALSE(Settings::Get().Has("logLevel"));
}

TEST_F(SettingsTest, SecretsAreHiddenFromTheDump) {
  Settings& s = Settings::Get();
  s.Set("sdkKey", "sk-123");
  s.Set("ads.interstitialUnitId", "unit-456");
  s.Set("analytics.token", "tok-789");
  s.Set("remoteConfigUrl", "file:///config.json");
  std::string dump = s.RedactedDump();
  // Searches for the values, not the keys: the dump still names a secret's key.
  for (const char* secret : {"sk-123", "unit-456", "tok-789"}) EXPECT_EQ(dump.find(secret), std::string::npos);
  EXPECT_NE(dump.find("sdkKey = <hidden>"), std::string::npos);
  EXPECT_NE(dump.find("remoteConfigUrl = file:///config.json"), std::string::npos);
}

TEST_F(SettingsTest, DataDirFollowsXdgThenHome) {
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(Settings::Get().DataDir(), fs::path("/xdg/sneakout"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Settings::Get().DataDir(), fs::path(std::getenv("HOME")) / ".local/share/sneakout");
  Settings::Get().Set("dataDir", "/elsewhere");
  EXPECT_EQ(Settings::Get().DataDir(), fs::path("/elsewhere"));
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

}  // namespace
