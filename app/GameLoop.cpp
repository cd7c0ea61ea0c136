#include "app/GameLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/DemoScene.h"
#include "app/ViewConeGizmos.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/AdViews.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/HudShortcuts.h"
#include "engine/platform/PlayerControls.h"
#include "engine/platform/Playthrough.h"
#include "engine/render/Light.h"
#include "engine/sdk/SdkSetup.h"

namespace sneak::app {

using engine::Log;
using engine::World;
namespace platform = engine::platform;

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::unique_ptr<engine::Clock> MakeClock(const platform::LaunchOptions& options) {
  if (options.fixedDt) return std::make_unique<engine::ManualClock>(true);
  return std::make_unique<engine::SteadyClock>();
}

bool LoadSettings(const platform::LaunchOptions& options) {
  std::vector<std::string> overrides;
  if (!options.dataDir.empty()) overrides.push_back("dataDir=" + options.dataDir);
  std::string error;
  if (!engine::content::LoadStandardSettings(overrides, &error)) {
    // One log line per problem.
    for (size_t begin = 0; begin < error.size();) {
      const size_t end = std::min(error.find('\n', begin), error.size());
      Log::Error("Settings: {}", error.substr(begin, end - begin));
      begin = end + 1;
    }
    return false;
  }
  return true;
}

// The game's scenes from content/build.json; the demo scene when there is no build list yet.
void InstallScenes(World& world) {
  RegisterDemoScene(world);
  std::string error;
  if (engine::content::InstallContent(world, &error) && world.scenes().sceneCountInBuildSettings() > 0) return;
  if (!error.empty()) Log::Warn("Content: {}; starting the demo scene", error);
  world.scenes().SetBuildList({kDemoSceneName});
}

// Whether a scene name can be built: the demo (made in code) or a scene file in the content folder.
bool SceneExists(const std::string& name) {
  if (name == kDemoSceneName) return true;
  std::error_code ec;
  return std::filesystem::exists(engine::content::ContentDir() / "scenes" / (name + ".json"), ec);
}

// Asks for the start scene (loaded by the first frame) and gives the name it goes by; null, with the reason
// logged, when there is no such scene.
std::optional<std::string> LoadStartScene(World& world, const std::string& scene) {
  engine::SceneManager& scenes = world.scenes();
  std::optional<std::string> name = scene;
  int index = scene.empty() ? 0 : -1;
  if (!scene.empty()) {
    const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec != std::errc() || end != scene.data() + scene.size()) index = -1;
  }
  if (index >= 0) name = scenes.NameOf(index);
  if (!name) {
    Log::Error("There is no scene at build index {}", index);
    return std::nullopt;
  }
  if (!SceneExists(*name)) {
    // The game's own scenes arrive one by one; until the first one is there the window shows the demo.
    if (!scene.empty()) {
      Log::Error("There is no scene \"{}\"", *name);
      return std::nullopt;
    }
    Log::Warn("Scene \"{}\" is not there yet: starting the demo scene", *name);
    name = std::string(kDemoSceneName);
    index = -1;
  }
  const bool asked = index >= 0 ? scenes.LoadScene(index) : scenes.LoadScene(*name);
  if (!asked) {
    Log::Error("There is no scene \"{}\" in the build list", *name);
    return std::nullopt;
  }
  return name;
}

std::unique_ptr<platform::Display> MakeDisplay(World& world, const platform::LaunchOptions& options) {
  if (options.headless) return platform::MakeHeadlessDisplay();
  platform::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  settings.vsync = options.vsync;
  settings.devOverlay = options.devOverlay;
  std::string whyNot;
  if (auto window = platform::OpenWindow(world, settings, &whyNot)) return window;
  Log::Warn("No window ({}): running headless", whyNot);
  return platform::MakeHeadlessDisplay();
}

void ChooseAudio(World& world, const platform::Display& display) {
  auto& audio = world.GetSystem<engine::AudioSystem>();
  if (display.headless()) {
    audio.UseSilentBackend();
  } else if (!audio.UseDeviceBackend()) {
    Log::Info("Audio: no sound device; playing silently");
  }
}

// Frame times from the second frame on (the first one compiles shaders and uploads meshes).
void PrintStats(std::vector<double> ms) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (ms.size() > 1) ms.erase(ms.begin());
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  std::printf("Stats: %zu frames, frame time median %.3f ms, p99 %.3f ms, max %.3f ms; peak memory %.1f MB\n",
              ms.size(), at(0.5), at(0.99), ms.empty() ? 0.0 : ms.back(), peakMb);
}

}  // namespace

int RunGame(const platform::LaunchOptions& options) {
  LoadSettings(options);
  World world(MakeClock(options), options.seed.value_or(0x5eedf00dULL));
  std::unique_ptr<platform::Display> display = MakeDisplay(world, options);
  ChooseAudio(world, *display);
  // Every service the platform and the game reach is made before the first frame, never during one.
  engine::Application::Of(world);
  engine::RenderSettings::Of(world);
  world.GetSystem<engine::NavMeshSystem>();
  platform::HudShortcuts::Install(world);
  platform::PlayerControls::Install(world);
  InstallScenes(world);
  // The ad network, analytics and remote configuration take their keys, unit ids and URL from the settings.
  engine::sdk::ConfigureSdkFromSettings(world, engine::content::Settings::Get(), display->headless());
  if (!display->headless()) platform::AdViews::Install(world);
  RegisterViewConeGizmos();

  std::unique_ptr<platform::PlaythroughRunner> runner;
  std::string startScene = options.scene;
  if (!options.play.empty()) {
    std::string error;
    auto script = platform::Playthrough::Load(options.play, &error);
    if (!script) {
      // A playthrough that cannot be read is a bad argument, like a missing scene.
      Log::Error("Playthrough: {}", error);
      return 2;
    }
    if (startScene.empty()) startScene = script->scene;
    platform::Display* d = display.get();
    runner = std::make_unique<platform::PlaythroughRunner>(
        world, std::move(*script), [d, &world](const std::string& path) { return d->Screenshot(world, path); });
  }
  const std::optional<std::string> startName = LoadStartScene(world, startScene);
  if (!startName) {
    Log::Error("Cannot start scene \"{}\"", startScene.empty() ? "build index 0" : startScene);
    return 2;
  }
  Log::Info("Sneakout: {} ({}), {}", display->headless() ? "headless" : "window", display->rendererName(),
            options.fixedDt ? fmt::format("fixed frame time {:g} s", *options.fixedDt) : std::string("real time"));

  const float fixedDt = options.fixedDt.value_or(0);
  // Headless real-time runs are paced at 60 frames a second; a window waits for the display instead.
  const bool pace = display->headless() && !options.fixedDt;
  Clock::time_point last = Clock::now();
  int64_t frames = 0;
  bool ranOut = false;
  std::vector<double> frameMs;
  while (!world.quitRequested()) {
    const Clock::time_point frameStart = Clock::now();
    display->PumpEvents(world);
    // The script starts once the first frame has brought the start scene in.
    if (runner && frames > 0) runner->BeforeFrame();
    const Clock::time_point now = Clock::now();
    float dt = fixedDt > 0 ? fixedDt : std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    if (runner && frames > 0) runner->AfterFrame();
    display->Present(world);
    if (options.stats) frameMs.push_back(MillisecondsSince(frameStart));
    if (++frames == 1) {
      // A start scene whose file is bad has left the world empty: nothing to play.
      if (world.scenes().activeScene().name() != *startName) {
        Log::Error("Cannot start scene \"{}\": it could not be loaded", *startName);
        return 1;
      }
      Log::Info("First frame after {:.0f} ms", MillisecondsSince(kProcessStart));
    }
    if (runner && runner->done()) break;
    const bool framesUp = options.frames && frames >= *options.frames;
    const bool timeUp = options.seconds && world.time().unscaledTime() + 1e-9 >= *options.seconds;
    if (framesUp || timeUp) {
      ranOut = runner != nullptr;
      break;
    }
    if (pace) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    // A window runs as fast as the display lets it (vsync holds each frame to the screen's refresh) unless
    // the game asks for a frame rate: then no frame starts sooner than its share of a second.
    const int target = world.time().targetFrameRate();
    if (!display->headless() && !options.fixedDt && target > 0) {
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / target));
    }
  }
  int exitCode = 0;
  if (runner && runner->failed()) {
    std::fprintf(stderr, "Playthrough failed at %s\n", runner->failure().c_str());
    exitCode = 1;
  } else if (ranOut) {
    std::fprintf(stderr, "Playthrough did not finish: the run ended during step %zu\n", runner->currentStep() + 1);
    exitCode = 1;
  } else if (runner) {
    std::printf("Playthrough succeeded\n");
  }
  if (!options.screenshot.empty() && !display->Screenshot(world, options.screenshot)) exitCode = 1;
  world.NotifyQuit();
  if (options.stats) PrintStats(std::move(frameMs));
  Log::Info("Ran {} frames, {:.2f} s of game time", frames, world.time().time());
  return exitCode;
}

}  // namespace sneak::app
