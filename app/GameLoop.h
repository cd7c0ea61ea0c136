#pragma once

#include "engine/platform/LaunchOptions.h"

namespace sneak::app {

// Runs the game as the command line asks and returns the process's exit code: 0 when the run ended as asked
// (and the playthrough, if any, succeeded), 1 when the playthrough failed or something could not start.
int RunGame(const engine::platform::LaunchOptions& options);

}  // namespace sneak::app
