// Hit testing with 500 controls: a HUD-like canvas of 500 buttons in nested panels (20 panels of 25 buttons,
// some panels behind a canvas group). Reports the cost of one pointer event (a press and its release are two)
// through the event system's layout and hit test, and of a bare Raycast for comparison.
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using namespace engine;
using namespace engine::ui;

struct Hud {
  World world{std::make_unique<ManualClock>(true)};
  int clicks = 0;

  Hud() {
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int p = 0; p < 20; ++p) {
      SceneObject& panel = CreateUiObject(canvas, "Panel");
      auto* pr = panel.GetComponent<RectTransform>();
      pr->anchorMin = pr->anchorMax = pr->pivot = {0, 0};
      pr->sizeDelta = {256, 144};
      pr->SetAnchoredPosition({static_cast<float>(p % 5) * 256, static_cast<float>(p / 5) * 144});
      panel.AddComponent<Image>();
      if (p % 4 == 0) panel.AddComponent<CanvasGroup>();
      for (int b = 0; b < 25; ++b) {
        SceneObject& button = CreateUiObject(panel, "Button");
        auto* r = button.GetComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->sizeDelta = {48, 26};
        r->SetAnchoredPosition({static_cast<float>(b % 5) * 51, static_cast<float>(b / 5) * 28});
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      }
    }
    world.Step(1.0f / 60);
  }
};

void PointerEvent(benchmark::State& state) {
  Hud hud;
  EventSystem& events = EventSystem::Of(hud.world);
  int i = 0;
  for (auto _ : state) {
    const Vec2 at{static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
    events.PointerDown(0, at);
    events.PointerUp(0, at);
    ++i;
  }
  state.counters["per_event"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["clicks"] = hud.clicks;
}
BENCHMARK(PointerEvent);

void Raycast(benchmark::State& state) {
  Hud hud;
  EventSystem& events = EventSystem::Of(hud.world);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(events.Raycast({static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)}));
    ++i;
  }
  state.counters["per_raycast"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Raycast);

}  // namespace

BENCHMARK_MAIN();
