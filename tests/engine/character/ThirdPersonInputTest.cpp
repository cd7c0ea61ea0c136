/*
 * Checks the whole path from key presses and look input through the input component to the
 * character and the camera.
 */
#include "CharacterFixture.h"
#include "engine/character/ThirdPersonInput.h"
#include "engine/input/InputSystem.h"

namespace {
using namespace engine;
using sneak::test::CharacterTest;

TEST_F(CharacterTest, KeysWalkTheChildAndTheLookAreaTurnsTheCamera) {
  SceneObject& cameraObject = w->CreateObject("camera");
  auto& rig = cameraObject.AddComponent<ThirdPersonCamera>();
  rig.target = child;
  auto& glue = child->AddComponent<ThirdPersonInput>();
  glue.controller = controller;
  glue.cameraRig = &rig;
  w.Step();
  const float yawBefore = rig.horizontalLook();
  const Vec3 start = position();

  auto& input = InputSystem::Of(w.world());
  input.PressKey(KeyCode::W);
  input.SetVirtualAxis("Look", {40, 0});  // a drag on the on-screen look area
  w.Step();
  // Zeroing the axis after one step keeps the drag to a single frame.
  input.SetVirtualAxis("Look", {0, 0});
  w.RunFor(1);
  // Only the distance counts, not the direction, because the camera has been turned.
  EXPECT_GT(glm::length(position() - start), 1.0f);
  EXPECT_NE(rig.horizontalLook(), yawBefore);

  input.ReleaseKey(KeyCode::W);
  // Two frames let it stop before the resting position is taken.
  w.StepFrames(2);
  const Vec3 stopped = position();
  w.RunFor(0.5);
  EXPECT_LT(glm::length(position() - stopped), 0.05f);
}

}  // namespace
