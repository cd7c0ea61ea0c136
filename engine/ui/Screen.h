#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine::ui {

// The size of the window (or of the headless screen) in pixels, and whether the on-screen keyboard is up.
// The platform sets the size when the window opens or changes; headless runs keep 1280x720.
class Screen final : public WorldSystem {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  explicit Screen(World&) {}
  static Screen& Of(World& world) { return world.GetSystem<Screen>(); }

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  void SetSize(int width, int height) {
    width_ = width > 1 ? width : 1;
    height_ = height > 1 ? height : 1;
  }

  // Raised while an input field has focus: the platform overlay shows its keyboard then.
  bool keyboardVisible() const { return keyboardVisible_; }
  void SetKeyboardVisible(bool visible) { keyboardVisible_ = visible; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool keyboardVisible_ = false;
};

}  // namespace engine::ui
