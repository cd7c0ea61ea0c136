/*
 * Turns the object a little each frame by an angle scaled with the frame time, so the spin keeps
 * its pace at any frame rate.
 */
#include "game/scripting/RotateObj.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateObj::Update() {
  // With a `Speed` of 20, a frame of 0.05 s turns the object by 1 degree; a negative `Speed` turns
  // it the other way.
  const float degrees = Speed * engine::Time::Get().deltaTime();
  engine::Vec3 turn{0, 0, 0};
  switch (rotateDirection) {
    case RotateDirection::RotateX: turn.x = degrees; break;
    case RotateDirection::RotateY: turn.y = degrees; break;
    case RotateDirection::RotateZ: turn.z = degrees; break;
  }
  transform().Rotate(turn, engine::Space::Self);
}

using RotateDirection = RotateObj::RotateDirection;
SNEAK_REFLECT_ENUM(RotateDirection, {{"RotateX", RotateDirection::RotateX},
                                     {"RotateY", RotateDirection::RotateY},
                                     {"RotateZ", RotateDirection::RotateZ}});
SNEAK_REFLECT(RotateObj, [](auto& r) {
  r.Field("Speed", &RotateObj::Speed);
  r.Field("rotateDirection", &RotateObj::rotateDirection);
});
