#include "engine/platform/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"

namespace engine::platform {

ParseOutcome ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out) {
  CLI::App app{"Sneakout: sneak out of the house without your parents catching you.", "sneakout"};
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.add_flag("--headless", out.headless, "Run without a window, sound or drawing");
  app.add_option("--scene", out.scene, "Start in this scene (name or build index) instead of build index 0");
  auto* frames = app.add_option("--frames", out.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
  auto* seconds =
      app.add_option("--seconds", out.seconds, "Quit after S seconds of game time")->check(CLI::NonNegativeNumber);
  frames->excludes(seconds);
  app.add_option("--fixed-dt", out.fixedDt, "Deterministic run: every frame advances exactly DT seconds")
      ->check(CLI::Range(0.0001, 1.0));
  app.add_option("--seed", out.seed, "Seed of the random generator");
  app.add_option("--data-dir", out.dataDir, "Where preferences and logs are kept");
  auto* shot =
      app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame on quit (needs the window)");
  app.add_option("--play", out.play, "Play a playthrough script and exit with its result");
  app.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")
      ->check([](const std::string& level) {
        LogLevel l;
        return Log::ParseLevel(level, l) ? std::string() : "unknown log level " + level;
      });
  app.add_option("--width", out.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", out.height, "Window height in pixels")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", out.fullscreen, "Start full screen (F11 or Alt+Enter toggles)");
  app.add_flag("!--no-vsync", out.vsync, "Do not wait for the display between frames");
  app.add_flag("--dev-overlay", out.devOverlay, "Open the developer overlay at start (F1 toggles it)");
  app.add_flag("--stats", out.stats, "On quit, print frame times (median, 99th percentile) and peak memory");
  shot->excludes(app.get_option("--headless"));

  CLI::App* validate = app.add_subcommand("validate", "Check content files (default: the whole content folder)");
  validate->add_option("paths", out.validatePaths, "Files or folders to check");

  ParseOutcome outcome;
  try {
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
  out.validate = validate->parsed();
  outcome.run = true;
  return outcome;
}

}  // namespace engine::platform
