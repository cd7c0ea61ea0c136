// The sneakout executable. For now it runs the engine headless for a number of frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  int frames = 60;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: sneakout [--frames N]\n");
      return 2;
    }
  }
  engine::World world(std::make_unique<engine::ManualClock>(true));
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  engine::Log::Info("Ran {} frames", frames);
  return 0;
}
