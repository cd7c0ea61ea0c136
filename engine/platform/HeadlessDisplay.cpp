/*
 * Provides a display that draws nothing: event pumping and presenting are empty, and a screenshot
 * request only logs a warning and returns false. A separate check reads the environment to tell
 * whether an X11 or Wayland display is announced.
 */
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Display.h"

namespace engine::platform {

namespace {
class HeadlessDisplay final : public Display {
 public:
  bool headless() const override { return true; }
  const char* rendererName() const override { return "null"; }
  void PumpEvents(World&) override {}
  void Present(World&) override {}
  bool Screenshot(World&, const std::string& path) override {
    Log::Warn("Screenshot: {} not written (headless runs draw nothing)", path);
    return false;
  }
};
}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as absent.
  return (x && *x) || (wl && *wl);
}

}  // namespace engine::platform
