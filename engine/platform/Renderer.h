#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace engine::platform {

// What a frame shows besides the scene.
struct FrameOptions {
  bool gizmos = false;  // the developer overlay's debug lines (view cones)
};

// Draws the world into the current target. The window's OpenGL renderer and the headless null renderer
// share this interface, so nothing above the platform asks which one it has.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  // Draws the scene from the camera the world is showing, its world labels and the UI, at `width` x `height`.
  virtual void Render(World& world, int width, int height, const FrameOptions& options) = 0;
  // Writes the frame just drawn (before it is presented) as a PNG. False when there is nothing to read.
  virtual bool WritePng(const std::string& path, int width, int height) = 0;
};

// Draws nothing; headless runs.
class NullRenderer final : public Renderer {
 public:
  const char* name() const override { return "null"; }
  void Render(World&, int, int, const FrameOptions&) override {}
  bool WritePng(const std::string&, int, int) override { return false; }
};

// The OpenGL 3.3 core renderer, for the current context. Null (and a log line) when the context is too old
// or the shaders do not build.
std::unique_ptr<Renderer> MakeGlRenderer();

}  // namespace engine::platform
