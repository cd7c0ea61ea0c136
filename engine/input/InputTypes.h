#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during a frame. Positions are in screen pixels, origin at the bottom left.
// Every touch reads Began for exactly one frame and Ended (or Canceled) for exactly one frame, however
// quickly the finger was lifted.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the last frame
  Vec2 startPosition{0, 0};  // where the finger came down
  float duration = 0;        // real seconds since the finger came down
  float maxDistance = 0;     // the farthest the finger has been from startPosition, in pixels
};

// Face buttons by position (South is A on an Xbox pad, Cross on a PlayStation pad).
enum class GamepadButton : uint8_t {
  South,
  East,
  West,
  North,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Sticks from -1 to 1 with +Y pushed away from the player (up); triggers from 0 to 1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

enum class MouseButtonId : uint8_t { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 5;

enum class CursorLockMode : uint8_t { None, Locked, Confined };

// A pointer as the UI sees it: touches, and the mouse while it acts as a touch.
struct PointerEvent {
  enum class Kind : uint8_t { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int id = 0;
  Vec2 position{0, 0};
};

}  // namespace engine
