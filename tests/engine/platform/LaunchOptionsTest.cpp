/*
 * Feeds command lines to the option parser and checks both the options it fills in and its
 * verdict: whether to run, the exit code and the text to print. A small helper adds the program
 * name, so tests list just the arguments. Good lines are checked field by field, bad ones must
 * give exit code 2 with the usage text, and numbers are tried at and beyond their bounds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/LaunchOptions.h"

namespace {

using engine::platform::LaunchOptions;
using engine::platform::ParseLaunchOptions;

engine::platform::ParseOutcome Parse(std::vector<const char*> args, LaunchOptions& out) {
  // The program name takes the first slot, as in a real argv. The vector is a copy, so the
  // caller's list stays as it was.
  args.insert(args.begin(), "sneakout");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), out);
}

TEST(LaunchOptions, ReadsEveryOption) {
  LaunchOptions o;
  const auto r = Parse({"--headless", "--scene", "5", "--seconds", "15", "--fixed-dt", "0.02", "--seed", "42",
                        "--data-dir", "/tmp/d", "--play", "p.json", "--log-level", "warn"},
                       o);
  ASSERT_TRUE(r.run) << r.output;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "5");
  EXPECT_DOUBLE_EQ(*o.seconds, 15);
  // Frames stay unset here because a line giving both frames and seconds is refused, as the bad
  // command lines below show.
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.play, "p.json");
  EXPECT_EQ(o.logLevel, "warn");
  EXPECT_FALSE(o.validate);
}

TEST(LaunchOptions, DefaultsToAWindowFromBuildIndexZeroUntilClosed) {
  LaunchOptions o;
  ASSERT_TRUE(Parse({}, o).run);
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.scene.empty());
  // These are optionals, so the test is whether a value was given; a given 0 would count as set.
  EXPECT_FALSE(o.frames || o.seconds || o.fixedDt);
  EXPECT_TRUE(o.vsync);
}

TEST(LaunchOptions, ValidateTakesPaths) {
  LaunchOptions o;
  ASSERT_TRUE(Parse({"validate", "content/scenes", "content/build.json"}, o).run);
  EXPECT_TRUE(o.validate);
  EXPECT_EQ(o.validatePaths, (std::vector<std::string>{"content/scenes", "content/build.json"}));
}

TEST(LaunchOptions, BadCommandLinesExitTwoWithUsage) {
  const std::vector<std::vector<const char*>> bad = {
      {"--no-such-option"},
      {"--frames"},
      {"--frames", "many"},
      {"--frames", "-3"},
      {"--frames", "3", "--seconds", "2"},
      {"--fixed-dt", "0"},
      {"--fixed-dt", "5"},
      {"--log-level", "loud"},
      {"--headless", "--screenshot", "x.png"},
      {"stray"},
      // Numbers that would never end the run, busy-loop it, or wrap or saturate without a word.
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-1"},
      {"--fixed-dt", "nan"},
      {"--frames", "99999999999999999999999"},
      {"--frames", "1.5"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--width", "99999999999"},
      // An empty name or path would be ignored.
      {"--play", ""},
      {"--scene", ""},
      {"--data-dir", ""},
  };
  for (const auto& args : bad) {
    // Fresh options for each line keep values read from one from reaching the next.
    LaunchOptions o;
    const auto r = Parse(args, o);
    // The second argument is read only if there is one, since some lines hold a single word.
    const std::string shown = args[0] + std::string(args.size() > 1 ? std::string(" ") + args[1] : "");
    EXPECT_FALSE(r.run) << shown;
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_NE(r.output.find("Usage: sneakout"), std::string::npos) << shown;
  }
}

TEST(LaunchOptions, NumbersAtTheirBoundsAreRead) {
  LaunchOptions o;
  // The seed is 2^64 - 1, the largest that fits; one more is among the refused lines. Likewise a
  // fixed step of 1 is read while 5 is not.
  const auto r = Parse({"--frames", "9223372036854775807", "--fixed-dt", "1", "--seed", "18446744073709551615",
                        "--width", "16384", "--height", "64"},
                       o);
  ASSERT_TRUE(r.run) << r.output;
  EXPECT_EQ(*o.frames, INT64_MAX);
  EXPECT_FLOAT_EQ(*o.fixedDt, 1.0f);
  EXPECT_EQ(*o.seed, UINT64_MAX);
  EXPECT_EQ(o.width, 16384);
  EXPECT_EQ(o.height, 64);
  // Zero is a real value for seconds and seed, distinct from leaving them out. A second options
  // object keeps the first parse's seed from standing in for it.
  LaunchOptions zero;
  ASSERT_TRUE(Parse({"--seconds", "0", "--seed", "0"}, zero).run);
  EXPECT_DOUBLE_EQ(*zero.seconds, 0);
  EXPECT_EQ(*zero.seed, 0u);
}

TEST(LaunchOptions, HelpExitsZero) {
  LaunchOptions o;
  const auto r = Parse({"--help"}, o);
  // Help does not run the game either, so the exit code is what tells it from a bad line.
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("--play"), std::string::npos);
}

}  // namespace
