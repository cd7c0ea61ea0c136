#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One way of framing the character: where the camera orbits and how far. Changing a state's values while
// it is in use moves the camera there smoothly (the stealth switch raises state 0's height).
struct CameraState {
  std::string name = "Default";
  float height = 1.4f;    // of the orbit's pivot above the target's origin
  float distance = 2.5f;  // of the camera behind the pivot
  float right = 0;        // sideways shoulder offset
  float minPitch = -40;   // degrees; negative looks up from below
  float maxPitch = 60;
  float smooth = 10;  // how fast height and distance follow a change, per second
};

// The camera states a third-person camera can switch between, shared with whoever adjusts them.
struct CameraStateList {
  std::vector<CameraState> states{CameraState{}};

  CameraState* Find(std::string_view name);
};

}  // namespace engine
