#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

// What the `sneakout` command line asked for.
struct LaunchOptions {
  bool headless = false;
  std::string scene;              // a name or a build index; empty: build index 0
  std::optional<int64_t> frames;  // quit after this many frames
  std::optional<double> seconds;  // or after this much game time
  std::optional<float> fixedDt;   // every frame advances exactly this, on a manual clock
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screenshot;  // written when the game quits
  std::string play;        // a playthrough script
  std::string logLevel = "info";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool devOverlay = false;
  bool stats = false;     // print frame times and peak memory on quit
  bool validate = false;  // the `validate` subcommand
  std::vector<std::string> validatePaths;
};

struct ParseOutcome {
  bool run = false;    // false: exit now with exitCode (after --help, or a usage error)
  int exitCode = 0;    // 0 after --help, 2 for a bad command line
  std::string output;  // what to print (usage, the error): stdout for help, stderr otherwise
};

// Parses argv. A bad argument (unknown option, a number that is not a finite one or lies outside its range,
// --frames with --seconds, --screenshot with --headless, an unknown log level, an empty scene, path or file)
// gives exitCode 2 and the usage text.
ParseOutcome ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out);

}  // namespace engine::platform
