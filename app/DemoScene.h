#pragma once

namespace engine {
class World;
}

namespace sneak::app {

// A small scene that shows every part of the platform working: a floor, coloured boxes, a light, a camera,
// a walking capsule with a label, a title, a button, a text field and the on-screen controls. The window and
// the end-to-end tests start here until the game's own scenes are in the build list.
inline constexpr const char* kDemoSceneName = "Demo";
void RegisterDemoScene(engine::World& world);

}  // namespace sneak::app
