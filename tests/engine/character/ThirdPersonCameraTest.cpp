#include <cmath>

#include "CharacterFixture.h"
#include "engine/character/ThirdPersonCamera.h"

namespace {
using namespace engine;
using sneak::test::CharacterTest;

class CameraTest : public CharacterTest {
 protected:
  CameraTest() {
    SceneObject& o = w->CreateObject("Main Camera");
    rig = &o.AddComponent<ThirdPersonCamera>();
    rig->target = child;
    CameraState low;
    low.name = "Default";
    low.height = 1.0f;
    low.distance = 2.0f;
    CameraState aim;
    aim.name = "Aim";
    aim.height = 1.2f;
    aim.distance = 1.0f;
    rig->cameraStateList->states = {low, aim};
    rig->SetVerticalLook(0);
    w.Step();
  }
  Vec3 cameraPosition() const { return rig->transform().position(); }
  ThirdPersonCamera* rig = nullptr;
};

TEST_F(CameraTest, SitsBehindTheTargetAtTheStateHeightAndDistance) {
  EXPECT_NEAR(cameraPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(cameraPosition().y, position().y + 1.0f, 1e-3f);
  EXPECT_NEAR(cameraPosition().z, -2.0f, 1e-3f);
  EXPECT_GT(rig->transform().forward().z, 0.99f);
}

TEST_F(CameraTest, OrbitsOnLookInputAndOnASetHorizontalLook) {
  rig->SetLookInput({90, 0});
  w.Step();
  EXPECT_NEAR(rig->horizontalLook(), 90.0f, 1e-3f);
  EXPECT_NEAR(cameraPosition().x, -2.0f, 1e-2f);  // behind a view that faces +X
  rig->SetHorizontalLook(180);
  w.Step();
  EXPECT_NEAR(cameraPosition().z, 2.0f, 1e-2f);
  // Pitch stays within the state's limits.
  rig->SetLookInput({0, -500});
  w.Step();
  EXPECT_FLOAT_EQ(rig->verticalLook(), rig->currentState().maxPitch);
}

TEST_F(CameraTest, RaisingTheStateHeightMovesTheCameraThereSmoothly) {
  rig->cameraStateList->states[0].height = 1.6f;  // the stealth switch
  w.Step();
  const float after1 = cameraPosition().y - position().y;
  EXPECT_GT(after1, 1.0f);
  EXPECT_LT(after1, 1.6f);
  w.StepFrames(120);
  EXPECT_NEAR(cameraPosition().y - position().y, 1.6f, 1e-2f);
}

TEST_F(CameraTest, SwitchesStatesByNameAndIgnoresUnknownOnes) {
  EXPECT_TRUE(rig->ChangeState("Aim"));
  EXPECT_FALSE(rig->ChangeState("Nope"));
  EXPECT_EQ(rig->currentStateName(), "Aim");
  rig->SnapToTarget();
  EXPECT_NEAR(cameraPosition().z, -1.0f, 1e-3f);
}

TEST_F(CameraTest, FollowsTheRunningChildAndStaysInFrontOfWalls) {
  controller->cameraObject = &rig->gameObject();
  controller->SetMoveInput({0, 1});
  w.StepFrames(60);
  EXPECT_GT(position().z, 1.5f);
  EXPECT_NEAR(cameraPosition().z - position().z, -2.0f, 0.1f);
  controller->SetMoveInput({0, 0});
  // A wall right behind the child: the camera pulls in in front of it.
  Block("wall", {0, 1, position().z - 1.0f}, {6, 4, 0.2f});
  w.StepFrames(2);
  EXPECT_GT(cameraPosition().z, position().z - 0.95f);
}

// The house's framing: over the right shoulder. The camera must never end up inside or beyond a wall or a
// piece of furniture, whichever way the player turns, and must come back out smoothly once the way is clear.
class ShoulderCameraTest : public CharacterTest {
 protected:
  ShoulderCameraTest() {
    SceneObject& o = w->CreateObject("Main Camera");
    rig = &o.AddComponent<ThirdPersonCamera>();
    rig->target = child;
    CameraState shoulder;
    shoulder.height = 1.0f;
    shoulder.distance = 1.8f;
    shoulder.right = 0.55f;
    rig->cameraStateList->states = {shoulder};
    rig->SetVerticalLook(0);
    w.Step();
  }
  Vec3 head() const { return position() + Vec3{0, 1.0f, 0}; }
  Vec3 cameraPosition() const { return rig->transform().position(); }
  // Nothing solid between the child's head and the camera, and the camera's own sphere is clear of walls.
  ::testing::AssertionResult ViewIsClear() {
    auto& physics = w->GetSystem<PhysicsWorld>();
    const Vec3 eye = cameraPosition();
    const Vec3 along = eye - head();
    const float length = glm::length(along);
    const LayerMask mask = rig->cullingLayers;
    if (length > 1e-4f && physics.Raycast(head(), along / length, length, mask, QueryTriggerInteraction::Ignore))
      return ::testing::AssertionFailure()
             << "a wall between the child and the camera at yaw " << rig->horizontalLook();
    if (!physics.OverlapSphere(eye, rig->clipRadius * 0.5f, mask, QueryTriggerInteraction::Ignore).empty())
      return ::testing::AssertionFailure() << "the camera is in a wall at yaw " << rig->horizontalLook();
    return ::testing::AssertionSuccess();
  }
  ThirdPersonCamera* rig = nullptr;
};

TEST_F(ShoulderCameraTest, AWallAtTheShoulderOrBehindKeepsTheCameraOnTheChildsSide) {
  EXPECT_NEAR(cameraPosition().x, 0.55f, 1e-3f);  // free: over the right shoulder, 1.8 m back
  EXPECT_NEAR(cameraPosition().z, position().z - 1.8f, 1e-3f);
  struct Case {
    const char* what;
    Vec3 at, size;
  };
  const Case cases[] = {
      {"a wall 0.5 m to the right (the shoulder point is inside it)", {0.65f, 1.5f, 0}, {0.3f, 3, 8}},
      {"a wall 0.8 m behind", {0, 1.5f, -0.95f}, {8, 3, 0.3f}},
      {"a wardrobe behind the right shoulder", {0.6f, 1.0f, -1.2f}, {0.6f, 2, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& wall = Block("wall", c.at, c.size);
    w.Step();
    EXPECT_TRUE(ViewIsClear());
    EXPECT_LT(glm::length(cameraPosition() - head()), std::hypot(0.55f, 1.8f) - 0.03f);  // pulled in, before it
    // Once it is gone the camera goes back out, over a few frames rather than in one jump.
    wall.SetActive(false);
    w.Step();
    EXPECT_GT(glm::length(cameraPosition() - Vec3{0.55f, head().y, position().z - 1.8f}), 0.05f);
    w.StepFrames(90);
    EXPECT_NEAR(cameraPosition().x, 0.55f, 1e-2f);
    EXPECT_NEAR(cameraPosition().z, position().z - 1.8f, 1e-2f);
  }
}

// A narrow corridor with a cupboard in it: turning the view all the way round, and looking up and down, the
// camera never shows the inside of a wall, frame after frame.
TEST_F(ShoulderCameraTest, TurningRoundInACorridorNeverPutsTheCameraInAWall) {
  Block("west wall", {-0.9f, 1.5f, 0}, {0.2f, 3, 12});
  Block("east wall", {0.9f, 1.5f, 0}, {0.2f, 3, 12});
  Block("cupboard", {0.5f, 0.9f, -1.4f}, {0.6f, 1.8f, 0.5f});
  Block("ceiling", {0, 2.6f, 0}, {4, 0.2f, 12});
  w.StepFrames(3);
  for (const float pitch : {-30.0f, 0.0f, 40.0f}) {
    rig->SetVerticalLook(pitch);
    for (int step = 0; step < 72; ++step) {
      rig->SetLookInput({5, 0});
      w.Step();
      ASSERT_TRUE(ViewIsClear()) << "pitch " << pitch;
    }
  }
}

}  // namespace
