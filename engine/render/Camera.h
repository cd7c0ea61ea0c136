#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// A ray in world space, from a camera through a screen point.
struct ViewRay {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, DepthOnly };

// A view into the world. The renderer draws the scene from the enabled camera of highest `depth`; a close-up
// view (the padlock) is a second camera with a higher depth that its scene switches on and off, so turning it
// on takes over the screen and turning it off gives the main camera back. The main camera carries the tag
// "MainCamera".
//
// The camera looks along its Transform's +Z with +Y up and +X to the right; its scale is ignored.
class Camera final : public Component {
  SNEAK_COMPONENT(Camera)
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 500;
  float depth = 0;  // the enabled camera with the highest depth is the one drawn
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // Only objects whose layer bit is set here are drawn.
  uint32_t cullingMask = 0xffffffffu;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main(World& world);
  // The camera the renderer draws from now: the enabled one of highest depth (the later one on a tie).
  static Camera* Rendering(World& world);

  // World to camera space (left-handed: +Z into the screen).
  Mat4 ViewMatrix() const;
  // Camera space to OpenGL clip space for a screen of the given aspect (width / height).
  Mat4 ProjectionMatrix(float aspect) const;

  // Screen points are in pixels with the origin at the bottom-left corner, as the UI and touches use them.
  // WorldToScreenPoint gives z = the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  ViewRay ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;
  // Whether a world point lies inside the view (in front, within the near and far planes and the frame).
  bool IsVisible(Vec3 world, Vec2 screenSize) const;
};

namespace camera_math {
// Inverse of a rigid pose: the view matrix of a camera standing at `position` with `rotation`.
Mat4 View(Vec3 position, Quat rotation);
// Left-handed perspective to OpenGL clip space (depth -1 at near, +1 at far).
Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
}  // namespace camera_math

}  // namespace engine
