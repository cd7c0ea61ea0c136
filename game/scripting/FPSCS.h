#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A frame-rate readout: asks the platform for 300 frames a second and writes the average frames per second
// of the last `updateInterval` seconds into `FPSText` (":FPS = 59.98").
class FPSCS : public engine::Component {
  SNEAK_COMPONENT(FPSCS)
 public:
  static constexpr int kTargetFrameRate = 300;

  engine::Ref<engine::ui::Text> FPSText;
  float updateInterval = 0.5f;
  float accum = 0;
  int32_t frames = 0;
  float timeleft = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
};
