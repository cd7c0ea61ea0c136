#include "game/scripting/FPSCS.h"

#include <fmt/format.h>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void FPSCS::Awake() { engine::Time::Get().SetTargetFrameRate(kTargetFrameRate); }

void FPSCS::Start() {
  if (!FPSText) {
    engine::Log::Info("FramesPerSecond needs a GUIText component!");
    SetEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSCS::Update() {
  const engine::Time& time = engine::Time::Get();
  const float dt = time.deltaTime();
  timeleft -= dt;
  // A frame that took no time (a paused clock) says nothing about the rate: it is left out of the average
  // instead of adding an infinity to it.
  if (dt > 0) {
    accum += time.timeScale() / dt;
    ++frames;
  }
  if (timeleft <= 0) {
    const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    if (FPSText) FPSText->SetText(fmt::format(":FPS = {:.2f}", fps));
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
  }
}

SNEAK_REFLECT(FPSCS, [](auto& r) {
  r.Field("FPSText", &FPSCS::FPSText);
  r.Field("updateInterval", &FPSCS::updateInterval);
  r.Field("accum", &FPSCS::accum);
  r.Field("frames", &FPSCS::frames);
  r.Field("timeleft", &FPSCS::timeleft);
});
