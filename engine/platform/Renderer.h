#pragma once

#include <cstdint>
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

// What the last frame drew and what it did once (a program built, an upload), for the frame log.
struct FrameRecord {
  uint64_t litIndices = 0, prepassIndices = 0, shadowIndices = 0;
  int litDraws = 0;
  bool stillShadowsDrawn = false;  // the still casters' shadow map was drawn again
  int programsBuilt = 0;           // shader programs compiled and linked during the frame
  int texturesUploaded = 0;
  int meshesUploaded = 0;  // vertex buffers filled (a mesh, a model, a blended copy, a coarse shadow copy)
  float cameraJump = 0;    // metres the camera moved since the frame before (a cut when large)
};

// Draws the world into the current target. The window's OpenGL renderer and the headless null renderer
// share this interface, so nothing above the platform asks which one it has.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  // Draws the scene from the camera the world is showing, its world labels and the UI, at `width` x `height`.
  void Render(World& world, int width, int height, const FrameOptions& options) {
    Prepare(world, width, height, options);
    Submit(world);
  }
  // The same frame in two halves, so that a window can show its last picture in between: Prepare works out
  // what the frame draws (the lists, what is culled and hidden, the UI's layout) and draws nothing (at most it
  // uploads a new mesh or texture), so it runs while the rasteriser still finishes the last picture; Submit
  // draws the frame. The world must not change in between.
  virtual void Prepare(World& world, int width, int height, const FrameOptions& options) = 0;
  virtual void Submit(World& world) = 0;
  // Writes the frame just drawn (before it is presented) as a PNG. False when there is nothing to read.
  virtual bool WritePng(const std::string& path, int width, int height) = 0;
  // What the frame just drawn sent and did.
  virtual FrameRecord lastFrame() const { return {}; }
};

// Draws nothing; headless runs.
class NullRenderer final : public Renderer {
 public:
  const char* name() const override { return "null"; }
  void Prepare(World&, int, int, const FrameOptions&) override {}
  void Submit(World&) override {}
  bool WritePng(const std::string&, int, int) override { return false; }
};

// The OpenGL 3.3 core renderer, for the current context. Null (and a log line) when the context is too old
// or the shaders do not build.
std::unique_ptr<Renderer> MakeGlRenderer();

}  // namespace engine::platform
