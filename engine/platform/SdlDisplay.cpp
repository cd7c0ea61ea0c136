// The SDL2 window: an OpenGL 3.3 core context, device events into the input system, the developer overlay.
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevOverlay.h"
#include "engine/platform/Display.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/Screen.h"

namespace engine::platform {

namespace {

std::optional<GamepadAxis> PadAxis(uint8_t axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> PadButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

class SdlDisplay final : public Display {
 public:
  ~SdlDisplay() override {
    overlay_.reset();
    renderer_.reset();
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    if (frameLog_) std::fclose(frameLog_);
  }

  bool Open(World& world, const WindowSettings& s, std::string* whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      *whyNot = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
      *whyNot = std::string("SDL window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      *whyNot = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    vsync_ = SDL_GL_GetSwapInterval() != 0;  // what the driver gave, asked once
    renderer_ = MakeGlRenderer();
    if (!renderer_) {
      *whyNot = "the OpenGL renderer did not start";
      return false;
    }
    overlay_ = std::make_unique<DevOverlay>(window_, context_);
    if (s.devOverlay) overlay_->Toggle();
    Application::Of(world).SetDeveloperOverlayOpen(overlay_->visible());
    UpdateSize(world);
    OpenFrameLog();
    Application::Of(world).SetLinkHandler([](const std::string& url) { return LaunchBrowser(url); });
    return true;
  }

  bool headless() const override { return false; }
  const char* rendererName() const override { return renderer_->name(); }

  void PumpEvents(World& world) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (overlay_->HandleEvent(e)) continue;
      Handle(world, e);
    }
  }

  // Without vsync, a frame is worked out while the rasteriser's threads still finish the last picture, which is
  // shown only then, just before this one is sent: the picture is on screen a couple of milliseconds later than
  // it could be, and the frame costs that much less (a software rasteriser spends the end of each frame
  // shading alone). With vsync the swap waits for the screen's refresh, and a picture drawn ahead would be
  // shown a whole refresh later: each frame is shown as soon as it is drawn.
  void Present(World& world) override {
    const auto start = FrameClock::now();
    const double cpuStart = frameLog_ ? ThreadCpuMs() : 0;
    renderer_->Prepare(world, width_, height_, {overlay_->visible()});
    const auto prepared = FrameClock::now();
    const double cpuPrepared = frameLog_ ? ThreadCpuMs() : 0;
    SwapPending();
    const auto swapped = FrameClock::now();
    const double cpuSwapped = frameLog_ ? ThreadCpuMs() : 0;
    renderer_->Submit(world);
    const auto drawn = FrameClock::now();
    renderCpuMs_ = frameLog_ ? (cpuPrepared - cpuStart) + (ThreadCpuMs() - cpuSwapped) : 0;
    overlay_->Draw(world);
    const auto overlaid = FrameClock::now();
    if (shown_ && !vsync_) {
      swapPending_ = true;
    } else {
      SDL_GL_SwapWindow(window_);  // with vsync, and the very first picture: the window has nothing yet
      shown_ = true;
    }
    if (frameLog_) LogFrame(start, prepared, swapped, drawn, overlaid, FrameClock::now());
  }

  bool Screenshot(World& world, const std::string& path) override {
    SwapPending();  // the last frame's picture is shown before the back buffer is drawn over
    renderer_->Render(world, width_, height_, {overlay_->visible()});
    overlay_->Draw(world);  // what the screen shows, the overlay too when it is open
    const bool ok = renderer_->WritePng(path, width_, height_);
    if (ok) Log::Info("Screenshot: wrote {} ({}x{})", path, width_, height_);
    return ok;
  }

 private:
  using FrameClock = std::chrono::steady_clock;

  // With SNEAK_FRAME_LOG naming a file, every frame writes a line there: how long it took from the last
  // frame's end to this one's, how that split (the game's step and events; working out what the frame draws;
  // the swap, which waits for the rasteriser's threads to finish the picture it shows (the one before without
  // vsync) and with vsync for the refresh; sending this frame's draw calls; the two halves' time in the
  // drawing thread's own clock; the overlay), and what the renderer sent and did once in it. The lines wait in
  // a buffer of a megabyte (some ten thousand frames), so the log costs the frames next to nothing.
  void OpenFrameLog() {
    const char* path = std::getenv("SNEAK_FRAME_LOG");
    if (!path || !*path) return;
    frameLog_ = std::fopen(path, "w");
    if (!frameLog_) {
      Log::Warn("Frame log: cannot write {}", path);
      return;
    }
    std::fprintf(
        frameLog_,
        "frame\tframe_ms\tstep_ms\tprepare_ms\tswap_ms\tsend_ms\trender_cpu_ms\toverlay_ms\tlit_draws\tlit_"
        "indices\tprepass_indices\tshadow_indices\tstill_shadows\tprograms\ttextures\tmeshes\tcamera_jump_m\n");
    std::setvbuf(frameLog_, nullptr, _IOFBF, 1 << 20);
  }

  void LogFrame(FrameClock::time_point start, FrameClock::time_point prepared, FrameClock::time_point swapped,
                FrameClock::time_point drawn, FrameClock::time_point overlaid, FrameClock::time_point end) {
    const auto ms = [](FrameClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const FrameRecord r = renderer_->lastFrame();
    const bool first = logged_ == 0;
    std::fprintf(frameLog_,
                 "%llu\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%llu\t%llu\t%llu\t%d\t%d\t%d\t%d\t%.3f\n",
                 static_cast<unsigned long long>(++logged_), first ? 0.0 : ms(end - lastEnd_),
                 first ? 0.0 : ms(start - lastEnd_), ms(prepared - start), ms(swapped - prepared + (end - overlaid)),
                 ms(drawn - swapped), renderCpuMs_, ms(overlaid - drawn), r.litDraws,
                 static_cast<unsigned long long>(r.litIndices), static_cast<unsigned long long>(r.prepassIndices),
                 static_cast<unsigned long long>(r.shadowIndices), r.stillShadowsDrawn ? 1 : 0, r.programsBuilt,
                 r.texturesUploaded, r.meshesUploaded, static_cast<double>(r.cameraJump));
    lastEnd_ = end;
  }

  // Shows the last frame's picture, once.
  void SwapPending() {
    if (!swapPending_) return;
    swapPending_ = false;
    SDL_GL_SwapWindow(window_);
  }

  // The drawing thread's own time, which a busy machine does not stretch as it stretches the clock's.
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  }

  void UpdateSize(World& world) {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pointScale_ = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    ui::Screen::Of(world).SetSize(width_, height_);
  }

  // Window points (origin top-left) to screen pixels (origin bottom-left).
  Vec2 ToScreen(int x, int y) const {
    return {static_cast<float>(x) * pointScale_, static_cast<float>(height_) - static_cast<float>(y) * pointScale_};
  }

  void ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void Handle(World& world, const SDL_Event& e) {
    InputSystem& input = InputSystem::Of(world);
    Application& app = Application::Of(world);
    switch (e.type) {
      case SDL_QUIT: world.RequestQuit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(world); break;
          case SDL_WINDOWEVENT_MINIMIZED: app.SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: app.SetPaused(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: app.SetFocused(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            app.SetFocused(false);
            input.ReleaseAll();
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(world, e.key); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.MouseMove(ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as finger events
        input.MouseMove(ToScreen(e.button.x, e.button.y));
        input.MouseButton(e.button.button == SDL_BUTTON_LEFT    ? 0
                          : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                : 2,
                          e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: input.MouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Vec2 p{e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_)};
        // Finger ids start after the mouse's touch 0.
        const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
        if (e.type == SDL_FINGERDOWN) input.TouchBegin(id, p);
        if (e.type == SDL_FINGERMOTION) input.TouchMove(id, p);
        if (e.type == SDL_FINGERUP) input.TouchEnd(id, p);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          pads_.push_back(pad);
          const char* name = SDL_GameControllerName(pad);
          Log::Info("Gamepad: {}", name ? name : "connected");
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (auto axis = PadAxis(e.caxis.axis)) {
          float v = static_cast<float>(e.caxis.value) / 32767.0f;
          // SDL's sticks read +Y downwards; ours point +Y away from the player.
          if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) v = -v;
          input.SetGamepadAxis(*axis, glm::clamp(v, -1.0f, 1.0f));
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (auto b = PadButton(e.cbutton.button)) input.SetGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default: break;
    }
  }

  void HandleKey(World& world, const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    const SDL_Scancode sc = k.keysym.scancode;
    if (down && !k.repeat) {
      if (sc == SDL_SCANCODE_F1) {
        overlay_->Toggle();
        Application::Of(world).SetDeveloperOverlayOpen(overlay_->visible());
      }
      if (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT))) {
        ToggleFullscreen();
        return;
      }
    }
    if (k.repeat) return;
    if (auto key = KeyFromName(SDL_GetScancodeName(sc))) {
      if (down) {
        InputSystem::Of(world).PressKey(*key);
      } else {
        InputSystem::Of(world).ReleaseKey(*key);
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<DevOverlay> overlay_;
  std::vector<SDL_GameController*> pads_;
  int width_ = 1280, height_ = 720;
  float pointScale_ = 1;
  std::FILE* frameLog_ = nullptr;
  uint64_t logged_ = 0;
  bool swapPending_ = false;  // a frame is drawn and waits to be shown
  bool shown_ = false;        // a picture has been shown
  bool vsync_ = false;        // the swap waits for the screen's refresh
  double renderCpuMs_ = 0;
  FrameClock::time_point lastEnd_;
};

}  // namespace

std::unique_ptr<Display> OpenWindow(World& world, const WindowSettings& settings, std::string* whyNot) {
  std::string reason;
  if (!DisplayAvailable()) {
    if (whyNot) *whyNot = "no DISPLAY or WAYLAND_DISPLAY is set";
    return nullptr;
  }
  auto display = std::make_unique<SdlDisplay>();
  if (!display->Open(world, settings, &reason)) {
    if (whyNot) *whyNot = reason;
    return nullptr;
  }
  return display;
}

}  // namespace engine::platform
