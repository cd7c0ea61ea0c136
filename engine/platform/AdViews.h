#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace engine::platform {

// The local ad network's full-screen ads drawn in the window: over the game, what it is, how long it runs and
// whether the reward is earned, with the player's close button. Headless there is nothing to draw and
// full-screen ads close by themselves at their end, so the window installs this and headless runs do not.
// (Banners and medium rectangles are counted and paid by the network but not drawn: the screens keep no room
// for them.)
//
// The views are UI objects of their own, on a canvas above every scene's, kept across scene changes. The
// overlay's full-screen backdrop takes every tap, so nothing under the ad is pressed while it shows. The close
// button is "AdCloseBtn" (Esc presses it too).
class AdViews final : public WorldSystem {
 public:
  explicit AdViews(World& world);
  static AdViews& Install(World& world) { return world.GetSystem<AdViews>(); }
  int order() const override { return 120; }  // after the ad network has advanced its overlay this frame
  void PostLateUpdate() override;

  // The canvas's sorting order: above every scene's canvases.
  static constexpr int kSortingOrder = 30000;

 private:
  void Build();
  void SyncOverlay();

  World& world_;
  Ref<SceneObject> root_;
  Ref<SceneObject> overlay_;
  Ref<ui::Text> title_;
  Ref<ui::Text> status_;
  Ref<ui::Button> close_;
  Ref<ui::Text> closeLabel_;
};

}  // namespace engine::platform
