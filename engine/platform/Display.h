#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace engine::platform {

struct WindowSettings {
  std::string title = "Sneakout";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;        // off for benchmarks, which measure the frame itself
  bool devOverlay = false;  // start with the developer overlay open (F1 toggles it)
};

// Where frames go and where device events come from: a window, or nothing (headless). The game loop talks
// to this interface only, so a headless run is the same loop with a display that draws nothing.
class Display {
 public:
  virtual ~Display() = default;
  virtual bool headless() const = 0;
  virtual const char* rendererName() const = 0;
  // Takes the window's and devices' pending events into the world (input, resizes, background, quit).
  virtual void PumpEvents(World& world) = 0;
  // Draws the world and shows the frame.
  virtual void Present(World& world) = 0;
  // Draws the world once more, as the screen shows it, and writes it as a PNG. False headless.
  virtual bool Screenshot(World& world, const std::string& path) = 0;
};

// Draws nothing and has no devices; the UI's screen stays at its default size.
std::unique_ptr<Display> MakeHeadlessDisplay();

// An SDL2 window with an OpenGL 3.3 core context. Null, with the reason in `whyNot`, when there is no
// display or no usable OpenGL.
std::unique_ptr<Display> OpenWindow(World& world, const WindowSettings& settings, std::string* whyNot);

// Whether a window could be tried at all (a DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayAvailable();

}  // namespace engine::platform
