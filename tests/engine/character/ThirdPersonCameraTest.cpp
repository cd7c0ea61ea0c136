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

}  // namespace
