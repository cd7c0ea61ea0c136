// Figures that walk when they move: a navigation agent's walker and the child driven by its character
// controller feed their animators how fast they go, and their controllers pick idle, walk or run from it.

#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLocomotion.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/engine/anim/AnimTestUtil.h"
#include "tests/engine/character/CharacterFixture.h"
#include "tests/engine/nav/NavFixture.h"

namespace sneak::test {
namespace {

using engine::Animator;
using engine::AnimatorLocomotion;
using engine::Vec3;

// A walker's controller: idle until it goes faster than a stroll, walking until it all but stops.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "Speed", "type": "Float"}],
  "layers": [{"defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [{"to": "Walk", "conditions": [
      {"parameter": "Speed", "mode": "Greater", "threshold": 0.15}]}]},
    {"name": "Walk", "transitions": [{"to": "Idle", "conditions": [
      {"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}]}]})";

class WalkerLocomotionTest : public NavFixture {};

TEST_F(WalkerLocomotionTest, AnAgentWalksWhileItMovesAndStandsIdleOnceItStops) {
  AddFloor();
  auto& agent = AddAgent({-4, 0, 0});
  agent.speed = 1.0f;
  Animator& animator = agent.gameObject().AddComponent<Animator>();
  animator.SetController(ControllerFromJson(kWalker));
  auto& feet = agent.gameObject().AddComponent<AnimatorLocomotion>();
  w.StepFrames(10);
  EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);

  ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
  w.StepFrames(90);
  EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
  EXPECT_NEAR(animator.GetFloat("Speed"), 1.0f, 0.1f);  // metres a second over the ground
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), feet.speed());

  ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 15));
  w.StepFrames(30);
  EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
  EXPECT_LT(animator.GetFloat("Speed"), 0.05f);

  // Put down somewhere else at once (a level's start, a punishment): a jump, not a sprint.
  agent.Warp({-6, 0, -6});
  for (int i = 0; i < 10; ++i) {
    w.Step();
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
  }
}

// Height is not speed: a figure carried up or dropped stays in its idle pose.
TEST_F(WalkerLocomotionTest, RisingOrFallingIsNotWalking) {
  engine::SceneObject& lift = w->CreateObject("Lift");
  Animator& animator = lift.AddComponent<Animator>();
  animator.SetController(ControllerFromJson(kWalker));
  lift.AddComponent<AnimatorLocomotion>();
  for (int i = 0; i < 60; ++i) {
    lift.transform().SetPosition({0, i * 0.05f, 0});
    w.Step();
  }
  EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);
}

// The child as the house and the level mode build it: the boy's and the girl's models below the character
// controller, the shared controller "Player" and the avatar of the one on show.
class ChildLocomotionTest : public CharacterTest {
 protected:
  void SetUp() override {
    engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
    for (const char* who : {"Boy", "Girl"}) {
      engine::SceneObject& body = child->CreateChild(who).CreateChild("Body");
      auto& model = body.CreateChild("Model").AddComponent<engine::ModelInstance>();
      model.model = engine::models::Load(who);
      ASSERT_TRUE(model.model) << who;
      model.Build();
    }
    animator = &child->AddComponent<Animator>();
    animator->avatar = engine::anim_assets::AvatarNamed("Boy");
    ASSERT_TRUE(animator->avatar);
    animator->SetController(engine::anim_assets::Controller("Player"));
    ASSERT_TRUE(animator->runtimeAnimatorController);
    child->AddComponent<AnimatorLocomotion>();
  }
  void TearDown() override { engine::anim_assets::SetContentDirectory("content"); }

  // How far the left thigh swings from where it rests.
  float ThighSwing(const char* who) const {
    engine::SceneObject* thigh = child->FindChild(std::string(who) + "/Body/Model/" + who + "/Hips/LeftUpperLeg");
    EXPECT_TRUE(thigh) << who;
    return thigh ? glm::degrees(glm::angle(thigh->transform().localRotation())) : 0.0f;
  }
  float MostThighSwing(const char* who, int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      w.Step();
      most = std::max(most, ThighSwing(who));
    }
    return most;
  }

  Animator* animator = nullptr;
};

TEST_F(ChildLocomotionTest, TheChildStandsSneaksAtAWalkAndRunsWithItsLegs) {
  controller->walkSpeed = 1.3f;  // the house's child: sneaking, and running at full stick
  controller->runningSpeed = 2.6f;
  struct Case {
    bool walking;
    engine::Vec2 stick;
    const char* state;
    float minSwing, maxSwing;  // degrees of the thigh over a second
  };
  const Case cases[] = {{false, {0, 0}, "Idle", 0, 2},
                        {true, {0, 1}, "Walk", 12, 40},
                        {false, {0, 1}, "Run", 30, 60},
                        {true, {0, 1}, "Walk", 12, 40},
                        {false, {0, 0}, "Idle", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    controller->SetWalking(c.walking);
    controller->SetMoveInput(c.stick);
    w.StepFrames(60);
    EXPECT_EQ(animator->GetCurrentStateName(), c.state);
    const float swing = MostThighSwing("Boy", 60);
    EXPECT_GE(swing, c.minSwing);
    EXPECT_LE(swing, c.maxSwing);
  }
}

TEST_F(ChildLocomotionTest, TheGirlWalksTheSameWayOnceTheAvatarIsHers) {
  animator->SetAvatar(engine::anim_assets::AvatarNamed("Girl"));
  controller->SetWalking(true);
  controller->walkSpeed = 1.3f;
  controller->SetMoveInput({0, 1});
  w.StepFrames(60);
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_GT(MostThighSwing("Girl", 60), 12);
  EXPECT_LT(MostThighSwing("Boy", 10), 0.01f);  // the boy's model, hidden, rests
}

}  // namespace
}  // namespace sneak::test
