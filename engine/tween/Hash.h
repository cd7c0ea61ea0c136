#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/tween/Tween.h"

namespace engine::tween::hash {

enum class LoopType { None, Loop, PingPong };

// The parameter record of the hash-style calls: name what you need, the rest keeps its default.
//   hash::MoveFrom(panel, {.x = screenWidth, .time = 2});
//   hash::MoveTo(panel, {.y = -2 * screenHeight, .time = 1.25f, .oncomplete = [this] { hideObject(); }});
// Designated initialisers must follow the order of the fields below. A single axis (x, y or z) animates that axis only;
// `position`/`rotation`/`scale` set all three and the single axes then override parts of it.
struct Args {
  std::optional<Vec3> position;  // MoveTo / MoveFrom / MoveBy
  std::optional<Vec3> rotation;  // RotateTo / RotateFrom / RotateBy: Euler degrees
  std::optional<Quat> quaternion;
  std::optional<Vec3> scale;  // ScaleTo / ScaleFrom
  std::optional<float> x, y, z;
  float time = 1;
  float delay = 0;
  Ease easetype = kDefaultEase;
  bool islocal = false;          // local instead of world coordinates
  bool ignoretimescale = false;  // real time: runs while the game is paused
  LoopType looptype = LoopType::None;
  std::function<void()> oncomplete;
  std::string name;  // an id for KillById
};

// Moves the object to the given place.
Tween MoveTo(SceneObject& object, const Args& args);
// Puts the object at the given place now and moves it back to where it was.
Tween MoveFrom(SceneObject& object, const Args& args);
// Moves by an offset.
Tween MoveBy(SceneObject& object, const Args& args);
// Rotations take the shortest way.
Tween RotateTo(SceneObject& object, const Args& args);
Tween RotateFrom(SceneObject& object, const Args& args);
// Turns by `rotation` degrees (full turns included, 360 is one turn), about the object's own axes.
Tween RotateBy(SceneObject& object, const Args& args);
Tween ScaleTo(SceneObject& object, const Args& args);
Tween ScaleFrom(SceneObject& object, const Args& args);
// Ends every tween on the object.
inline int Stop(SceneObject& object) { return tween::Kill(object); }

}  // namespace engine::tween::hash
