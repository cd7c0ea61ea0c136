#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonDoNotDestroy.h"

// The one persistent scene loader. It covers the screen with its panel (the canvas group on its own
// object), fills the bar at a fixed pace while the next scene loads with its activation held back, lets the
// scene activate once both the bar is full and the load has reached its holding point, and uncovers the
// screen one second later. At its first start it loads the main menu.
class LoadingScript : public SingletonDoNotDestroy<LoadingScript> {
  SNEAK_COMPONENT(LoadingScript)
 public:
  static inline bool OnceOnly = true;

  engine::Ref<engine::ui::Image> loadingFill;
  engine::Ref<engine::ui::Text> loadingProgress;
  float addition = 0.02f;
  float wait = 0.018f;
  bool isaddedanyfirstscene = true;

  void Start() override;

  // One load of build index `scene` (lowered by one when the build has no extra first scene). Whoever starts
  // it hosts it.
  engine::Routine AsynchronousLoad(int scene);
  void loadscene(int index);
  // Resets and hides the panel.
  void Test();

  // What the percentage label reads for a bar filled this far: "0 %" to "100 %".
  static std::string PercentText(float fill);

 private:
  void ShowPanel(bool shown);
  int loadsBegun_ = 0;
};
