#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace engine::content {
class TypeInfo;
}  // namespace engine::content

namespace engine::platform {

// The developer overlay (F1), drawn with Dear ImGui over the game: the scene tree with each component's
// fields (and their current values) and operations, the log, frame timing, and the gizmos of GizmoSource components
// (the parents' view cones) drawn in the world while it is open, and switches for the scene's developer tools
// (objects tagged "DeveloperTool").
class DevOverlay {
 public:
  static constexpr const char* kDeveloperToolTag = "DeveloperTool";

  DevOverlay(SDL_Window* window, void* glContext);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }
  // Feeds an event to the overlay; true when the overlay uses it (the game should not see it then).
  bool HandleEvent(const SDL_Event& event);
  // Draws the overlay into the current frame (after the game).
  void Draw(World& world);

 private:
  void DrawTree(SceneObject& object);
  void DrawInspector(World& world);
  void DrawFields(const content::TypeInfo& info, const void* component);
  void DrawLog();
  void DrawTools(World& world);
  void TakeLogLines();

  bool visible_ = false;
  LogCapture capture_;
  std::vector<std::string> log_;
  uint64_t selectedId_ = 0;
  std::string fieldText_;
};

}  // namespace engine::platform
