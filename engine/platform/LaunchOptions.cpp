/*
 * Turns argv into launch options with CLI11. Numeric options are first bound to local strings,
 * validators check that text during the parse, and only after a successful parse is it converted
 * and stored. Flags and text options are bound directly to the caller's struct, so a parse that
 * fails can already have changed some of them; the outcome's run field decides whether the options
 * may be used. Help and usage errors return early with the text to print and an exit code.
 */
#include "engine/platform/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

// Numbers on the command line are read whole and checked before anything uses them: "nan" seconds would never
// end, a NaN frame time would run an unpaced busy loop, and "-1" or a number too large for its type would
// otherwise wrap or saturate without a word.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  // from_chars skips no spaces and stops at the first character it can't use, so "12x" leaves end
  // before the x and is refused. For an unsigned type a minus sign is not accepted either, and a
  // value too large for T sets error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> FiniteNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan" as doubles, so a clean parse is not enough and finiteness
  // is tested separately.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

template <class T>
CLI::Validator WholeNumberIn(T min, T max, std::string what) {
  // CLI11 takes an empty return as a pass and other text as the error message. The bounds and the
  // wording are captured by value because the validator outlives this call. With --width 63 the
  // text parses, 63 is below 64, and the message reads: expected a width from 64 to 16384 pixels,
  // found "63".
  return CLI::Validator(
      [min, max, what](std::string& text) -> std::string {
        const auto v = WholeNumber<T>(text);
        if (v && *v >= min && *v <= max) return {};
        return "expected " + what + ", found \"" + text + "\"";
      },
      "");
}

CLI::Validator FiniteNumberIn(double min, double max, std::string what) {
  return CLI::Validator(
      [min, max, what](std::string& text) -> std::string {
        const auto v = FiniteNumber(text);
        if (v && *v >= min && *v <= max) return {};
        return "expected " + what + ", found \"" + text + "\"";
      },
      "");
}

// A name or a path given empty would be silently ignored.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a value, found an empty one" : ""; }, "");

}  // namespace

ParseOutcome ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out) {
  CLI::App app{"Sneakout: sneak out of the house without your parents catching you.", "sneakout"};
  app.set_help_flag("-h,--help", "Print this help and exit");
  // These stay empty when their option is not given, which tells "absent" from zero: --frames 0
  // leaves "0" here and stores a frame count of 0, while no --frames leaves the optional unset.
  std::string frames, seconds, fixedDt, seed, width, height;
  constexpr double kMaxSeconds = std::numeric_limits<double>::max();
  app.add_flag("--headless", out.headless, "Run without a window, sound or drawing");
  app.add_option("--scene", out.scene, "Start in this scene (name or build index) instead of build index 0")
      ->check(kNotEmpty);
  auto* framesOption =
      app.add_option("--frames", frames, "Quit after N frames")
          ->type_name("N")
          ->check(WholeNumberIn<int64_t>(0, std::numeric_limits<int64_t>::max(), "a whole number of frames from 0"));
  auto* secondsOption = app.add_option("--seconds", seconds, "Quit after S seconds of game time")
                            ->type_name("S")
                            ->check(FiniteNumberIn(0, kMaxSeconds, "a number of seconds of at least 0"));
  // Giving both limits is a parse error, so it ends in exit code 2.
  framesOption->excludes(secondsOption);
  app.add_option("--fixed-dt", fixedDt, "Deterministic run: every frame advances exactly DT seconds")
      ->type_name("DT")
      ->check(FiniteNumberIn(0.0001, 1.0, "a frame time from 0.0001 to 1 second"));
  app.add_option("--seed", seed, "Seed of the random generator")
      ->type_name("N")
      ->check(WholeNumberIn<uint64_t>(0, std::numeric_limits<uint64_t>::max(),
                                      "a whole number from 0 to 18446744073709551615"));
  app.add_option("--data-dir", out.dataDir, "Where preferences and logs are kept")->check(kNotEmpty);
  auto* shot =
      app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame on quit (needs the window)")
          ->check(kNotEmpty);
  app.add_option("--play", out.play, "Play a playthrough script and exit with its result")->check(kNotEmpty);
  app.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")
      ->check([](const std::string& level) {
        // The parsed level is dropped; only its validity matters here, and the options keep the
        // text.
        LogLevel l;
        return Log::ParseLevel(level, l) ? std::string() : "unknown log level " + level;
      });
  app.add_option("--width", width, "Window width in pixels")
      ->type_name("W")
      ->check(WholeNumberIn<int>(64, 16384, "a width from 64 to 16384 pixels"));
  app.add_option("--height", height, "Window height in pixels")
      ->type_name("H")
      ->check(WholeNumberIn<int>(64, 16384, "a height from 64 to 16384 pixels"));
  app.add_flag("--fullscreen", out.fullscreen, "Start full screen (F11 or Alt+Enter toggles)");
  // The leading "!" makes this a negative flag: giving it stores false in vsync, and leaving it
  // out keeps the default.
  app.add_flag("!--no-vsync", out.vsync, "Do not wait for the display between frames");
  app.add_flag("--dev-overlay", out.devOverlay, "Open the developer overlay at start (F1 toggles it)");
  app.add_flag("--stats", out.stats, "On quit, print frame times (median, 99th percentile) and peak memory");
  // get_option throws for a name not registered yet, so this has to come after --headless is
  // added.
  shot->excludes(app.get_option("--headless"));

  CLI::App* validate = app.add_subcommand("validate", "Check content files (default: the whole content folder)");
  validate->add_option("paths", out.validatePaths, "Files or folders to check");

  ParseOutcome outcome;
  try {
    // The help exceptions derive from ParseError, so their handlers must come before the general
    // one, or --help would be reported as a usage error with exit code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    outcome.output = app.help();
    outcome.exitCode = 0;
    return outcome;
  } catch (const CLI::CallForAllHelp&) {
    outcome.output = app.help("", CLI::AppFormatMode::All);
    outcome.exitCode = 0;
    return outcome;
  } catch (const CLI::ParseError& e) {
    outcome.output = std::string("sneakout: ") + e.what() + "\n\n" + app.help();
    outcome.exitCode = 2;
    return outcome;
  }
  // Every number was checked above: these conversions cannot fail.
  if (!frames.empty()) out.frames = WholeNumber<int64_t>(frames);
  if (!seconds.empty()) out.seconds = FiniteNumber(seconds);
  // The range was checked as a double; the value is narrowed to float only here.
  if (!fixedDt.empty()) out.fixedDt = static_cast<float>(*FiniteNumber(fixedDt));
  if (!seed.empty()) out.seed = WholeNumber<uint64_t>(seed);
  if (!width.empty()) out.width = *WholeNumber<int>(width);
  if (!height.empty()) out.height = *WholeNumber<int>(height);
  out.validate = validate->parsed();
  // Set only on this path, so each early return above leaves run false and the caller exits.
  outcome.run = true;
  return outcome;
}

}  // namespace engine::platform
