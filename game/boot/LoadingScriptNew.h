#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// Fades a loading image out once told to: 0.1 alpha per second, so a full fade takes 10 seconds. The alpha
// keeps falling below 0; the display draws those values as fully transparent.
class LoadingScriptNew final : public engine::Component {
  SNEAK_COMPONENT(LoadingScriptNew)
 public:
  engine::Ref<engine::ui::Image> Loading;
  bool isloadingactive = false;

  void LoadingTranspaernt() { isloadingactive = true; }
  void Update() override;
};
