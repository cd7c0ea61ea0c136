#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

// The classic levels' player: a car that becomes a robot. It drives its physics body from the player's stick
// (the keys, the pad, the on-screen joystick), relative to where the camera looks, and turns to face the way
// it goes. The transform button plays the transform clip on the model ("RobotIntocar", which runs from the
// robot to the car: backwards it makes the robot) and, where the two forms are separate models, swaps them;
// the rig's root carries the tag of the form ("PlayerCar" for the car, "Player" for the
// robot), so the tutorials know which one drove in. A held body (made kinematic by the vehicle tutorial) does
// not move until the player transforms.
//
// The robot fights: kick and punch knock over whatever tagged "Target" stands within `reach` in front.
class ClassicVehicle : public engine::Component {
  SNEAK_COMPONENT(ClassicVehicle)
 public:
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::SceneObject> cameraObject;
  engine::Ref<engine::SceneObject> carModel;
  engine::Ref<engine::SceneObject> robotModel;
  engine::Ref<engine::Animation> transformAnimation;
  std::string transformClip = "RobotIntocar";  // its state in transformAnimation
  float carSpeed = 9;
  float robotSpeed = 4;
  float turnSpeed = 360;  // degrees per second
  float reach = 3;
  std::string hitResource = "Assets/HitSparks";
  bool isRobot = false;

  void Start() override;
  void FixedUpdate() override;

  void Transform();
  void Kick() { Strike(); }
  void Punch() { Strike(); }

 private:
  void ApplyForm();
  void PlayTransform();
  void Strike();
};
