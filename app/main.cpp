// sneakout: the game's executable. See `sneakout --help`.
#include <cstdio>
#include <iostream>

#include "app/GameLoop.h"
#include "engine/content/Validate.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

int main(int argc, char** argv) {
  engine::platform::LaunchOptions options;
  const auto outcome = engine::platform::ParseLaunchOptions(argc, argv, options);
  // Parsing can end the run itself, with its text on stdout for exit code 0 and on stderr
  // otherwise.
  if (!outcome.run) {
    std::fputs(outcome.output.c_str(), outcome.exitCode == 0 ? stdout : stderr);
    return outcome.exitCode;
  }
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options.logLevel, level);
  engine::Log::SetLevel(level);
  // Any nonzero result becomes 1, because a raw 256 would wrap to exit status 0 on Linux.
  if (options.validate) return engine::content::ValidateContent(options.validatePaths, std::cout) == 0 ? 0 : 1;
  return sneak::app::RunGame(options);
}
