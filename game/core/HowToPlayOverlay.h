#pragma once

// The scene supplies `panel` (the card, shown or hidden by this component) and `player` (the child). The card
// takes no input except its own close button, which calls Dismiss.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// The house's first-time card: how to play with the keys and the mouse (WASD, drag, E, Esc, F1) and on a touch
// screen (the stick, a drag, the hand, the pause button). It shows the first time the house is played and goes
// once the child has walked a few steps, after a while, or when closed; the preference store remembers it.
class HowToPlayOverlay : public engine::Component {
  SNEAK_COMPONENT(HowToPlayOverlay)
 public:
  static constexpr std::string_view kSeenKey = "HouseHowToPlaySeen";

  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> player;
  // While this shows (the opening cutscene's letterbox), the card waits: it comes up once the child is free to
  // move, and its time runs from then.
  engine::Ref<engine::SceneObject> waitWhileShown;
  float showSeconds = 20;   // of game time
  float walkToDismiss = 3;  // metres the child walks

  void Start() override;
  void Update() override;
  void Dismiss();

 private:
  bool showing_ = false;
  float shownFor_ = 0;
  engine::Vec3 start_{0, 0, 0};
};
