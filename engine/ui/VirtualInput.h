#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine::ui {

// What the on-screen touch controls feed, by name: axes ("Move", "Look") and buttons ("Jump"), as of this
// frame. The controls hand the same values to the input module (InputSystem::SetVirtualAxis) as they publish
// them at the event system's BeginFrame, so InputSystem::GetMove() and GetLook() include them that frame.
class VirtualInput final : public WorldSystem {
 public:
  explicit VirtualInput(World&) {}
  static VirtualInput& Of(World& world) { return world.GetSystem<VirtualInput>(); }

  Vec2 axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? Vec2(0, 0) : it->second;
  }
  bool button(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second;
  }
  void SetAxis(std::string_view name, Vec2 value) { axes_[std::string(name)] = value; }
  void SetButton(std::string_view name, bool down) { buttons_[std::string(name)] = down; }

 private:
  std::unordered_map<std::string, Vec2> axes_;
  std::unordered_map<std::string, bool> buttons_;
};

inline void PushAxis(World& world, std::string_view name, Vec2 value) {
  if (name.empty()) return;
  VirtualInput::Of(world).SetAxis(name, value);
  InputSystem::Of(world).SetVirtualAxis(name, value);
}
inline void PushButton(World& world, std::string_view name, bool down) {
  if (name.empty()) return;
  VirtualInput::Of(world).SetButton(name, down);
  InputSystem::Of(world).SetVirtualButton(name, down);
}

}  // namespace engine::ui
