/*
 * Drives a character controller through a simulated world and checks where it ends up and whether
 * it stands on something. The tests set the stick, yaw or speed on the controller, step the world
 * so that the movement happens, and then read position, speed and grounded state back. The stick
 * keeps its value between steps, so a test that teleports the character goes on pushing it the
 * same way until the stick is set to zero. Each test gets a fresh fixture, so its blocks are gone
 * before the next one starts.
 */
#include <cmath>

#include "CharacterFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
using namespace engine;
using sneak::test::CharacterTest;

// Counts the child's entries into its object's trigger.
class Counter : public Component {
  SNEAK_COMPONENT(Counter)
 public:
  int enters = 0;
  // The comparison is a bool, so an entry by the child adds 1 and one by another object adds 0.
  void OnTriggerEnter(Collider& other) override { enters += other.gameObject().name() == "child"; }
};

TEST_F(CharacterTest, StandsOnTheFloorWithoutSinkingOrHovering) {
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(position().y, 0.0f, 0.03f);
  w.StepFrames(60);
  EXPECT_NEAR(position().y, 0.0f, 0.03f);
  EXPECT_NEAR(controller->horizontalSpeed(), 0.0f, 1e-3f);
}

TEST_F(CharacterTest, RunsAtTheRunningSpeedRelativeToTheInputYaw) {
  struct Case {
    float yaw;
    Vec2 stick;
    Vec3 direction;
    float speed;
  };
  // Yaw 90 turns a forward stick into +X, and a half-pushed stick halves the speed from 2.0 to
  // 1.0. The distance covered in 60 frames is compared directly with the speed, which works
  // because those frames add up to one second.
  for (const Case& c : {Case{0, {0, 1}, {0, 0, 1}, 2.0f}, Case{90, {0, 1}, {1, 0, 0}, 2.0f},
                        Case{0, {-1, 0}, {-1, 0, 0}, 2.0f}, Case{0, {0, 0.5f}, {0, 0, 1}, 1.0f}}) {
    controller->Teleport({0, 0, 0});
    w.StepFrames(3);
    controller->SetInputYaw(c.yaw);
    controller->SetMoveInput(c.stick);
    const Vec3 start = position();
    w.StepFrames(60);
    const Vec3 moved = position() - start;
    EXPECT_NEAR(glm::dot(moved, c.direction), c.speed, 0.05f) << c.yaw << " " << c.stick.x << "," << c.stick.y;
    // Taking away the part along the expected direction leaves the sideways drift; height is left
    // out of the length below.
    const Vec3 across = moved - c.direction * glm::dot(moved, c.direction);
    EXPECT_NEAR(glm::length(Vec2(across.x, across.z)), 0.0f, 0.01f);
    EXPECT_TRUE(controller->isGrounded());
    // It turned to face where it runs.
    EXPECT_GT(glm::dot(child->transform().forward(), c.direction), 0.99f);
    // Without this the next case would settle after its teleport while still running.
    controller->SetMoveInput({0, 0});
  }
}

TEST_F(CharacterTest, WalkingAndTheRunningSpeedSetTheTopSpeed) {
  controller->SetMoveInput({0, 1});
  controller->runningSpeed = 2.6f;  // the stealth switch
  w.StepFrames(30);
  EXPECT_NEAR(controller->horizontalSpeed(), 2.6f, 0.05f);
  controller->SetWalking(true);
  w.StepFrames(2);
  EXPECT_NEAR(controller->horizontalSpeed(), controller->walkSpeed, 0.05f);
  // The stick is still held forward, so a speed of zero shows that the lock wins over the input.
  controller->lockMovement = true;
  w.StepFrames(2);
  EXPECT_NEAR(controller->horizontalSpeed(), 0.0f, 1e-3f);
}

TEST_F(CharacterTest, FollowsTheCameraObjectsYaw) {
  SceneObject& camera = w->CreateObject("camera");
  // Only the yaw may steer: -90 turns a forward stick towards -X, and the downward pitch must not
  // shorten the run.
  camera.transform().SetEulerAngles({20, -90, 0});  // looking down a little, towards -X
  controller->cameraObject = &camera;
  controller->SetMoveInput({0, 1});
  w.StepFrames(30);
  EXPECT_LT(position().x, -0.9f);
  EXPECT_NEAR(position().z, 0.0f, 0.02f);
}

TEST_F(CharacterTest, AWallStopsItAndItSlidesAlongAnAngledOne) {
  Block("wall", {0, 1, 2}, {10, 2, 0.2f});
  controller->SetMoveInput({0, 1});
  w.StepFrames(120);
  // The capsule's front (radius 0.3) rests against the wall's face at z = 1.9.
  EXPECT_NEAR(position().z, 1.9f - 0.3f, 0.05f);
  EXPECT_NEAR(position().x, 0.0f, 0.02f);
  // Against a wall at 45 degrees it slides sideways instead of sticking.
  controller->Teleport({10, 0, 0});
  // The stick is still held forward from above, and x = 10 is clear of the first wall, which ends
  // at x = 5.
  Block("angled", {10, 1, 2}, {10, 2, 0.2f}, {0, 45, 0});
  w.StepFrames(120);
  EXPECT_GT(std::abs(position().x - 10), 1.0f);
  EXPECT_TRUE(controller->isGrounded());
}

TEST_F(CharacterTest, ClimbsASmallStepButNotATallOne) {
  Block("step", {0, 0.1f, 3}, {4, 0.2f, 2});   // 0.2 high, from z = 2 to 4
  Block("ledge", {6, 0.3f, 3}, {4, 0.6f, 2});  // 0.6 high
  controller->SetMoveInput({0, 1});
  // At speed 2, 90 frames cover about 3 m, which ends on top of the step between its edges at z =
  // 2 and 4.
  w.StepFrames(90);
  EXPECT_GT(position().z, 2.5f);
  EXPECT_NEAR(position().y, 0.2f, 0.04f);
  EXPECT_TRUE(controller->isGrounded());
  w.StepFrames(60);  // and down off the far side, staying on its feet
  EXPECT_GT(position().z, 4.5f);
  EXPECT_NEAR(position().y, 0.0f, 0.04f);
  controller->Teleport({6, 0, 0});
  w.StepFrames(90);
  EXPECT_LT(position().z, 2.0f);
  EXPECT_NEAR(position().y, 0.0f, 0.04f);
}

TEST_F(CharacterTest, WalksUpAGentleSlopeGroundedButNotUpASteepOne) {
  // A ramp of 20 degrees rising along +Z, and one of 60 degrees further along X.
  Block("ramp", {0, 0, 2.5f}, {3, 0.2f, 6}, {-20, 0, 0});
  Block("cliff", {8, 0, 4}, {3, 0.2f, 6}, {-60, 0, 0});
  controller->SetMoveInput({0, 1});
  int airborne = 0;
  // Checking after every frame catches a brief hop that a single check at the end would miss.
  for (int i = 0; i < 140; ++i) {
    w.Step();
    if (!controller->isGrounded()) ++airborne;
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_GT(position().y, 0.6f);
  // Standing still on the slope it stays put.
  controller->SetMoveInput({0, 0});
  const Vec3 resting = position();
  w.StepFrames(30);
  EXPECT_NEAR(glm::length(position() - resting), 0.0f, 0.02f);

  controller->Teleport({8, 0, 0});
  controller->SetMoveInput({0, 1});
  w.StepFrames(120);
  // Half a metre of ground up a 60 degree slope would lift it about 0.87, so this bound rules out
  // a real climb.
  EXPECT_LT(position().y, 0.35f);
}

TEST_F(CharacterTest, FallsUnderGravityAndLands) {
  controller->Teleport({0, 3, 0});
  w.Step();
  // One step after the teleport the grounded state must already be gone, not carried over from the
  // floor.
  EXPECT_FALSE(controller->isGrounded());
  w.StepFrames(120);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(position().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, TriggerVolumesReportTheCharacterAndDoNotStopIt) {
  SceneObject& finish = Block("finish", {0, 1, 2}, {4, 2, 1});
  finish.GetComponent<Collider>()->isTrigger = true;
  auto& counter = finish.AddComponent<Counter>();
  controller->SetMoveInput({0, 1});
  w.StepFrames(90);
  // The volume spans z = 1.5 to 2.5, so this is past its far side.
  EXPECT_GT(position().z, 2.5f);
  EXPECT_EQ(counter.enters, 1);
}

}  // namespace
