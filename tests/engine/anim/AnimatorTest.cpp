/*
 * Steps an Animator through a small test world and checks the states, parameters and poses that
 * result. Most tests share the fixture's object and controller, change a parameter or call Play,
 * let time pass with Step or Run, then read the state name and the values on the target objects.
 * Parameter changes take effect in a later step, while Play changes state and pose at once. A few
 * tests bring their own controller or object where the shared one does not fit.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mesh.h"
#include "support/TestWorld.h"

namespace {

using engine::Animator;
using engine::Color;
using engine::MeshFilter;
using engine::SceneObject;
using sneak::test::TestWorld;

// A one-second state takes 20 of these steps and a half-second fade takes 10. The tests run a
// little past such a limit, 1.1 seconds for a one-second state, so that rounding does not decide
// the result.
constexpr float kDt = 0.05f;

// The Mood values are chosen to keep the layers apart: 3 fires only the any-state transition of
// Base, 6 only that of Face, and 1 neither, though it allows Wave to leave. No transition leads to
// Wave or Sit, so tests enter them with Play. The children of Sit are listed out of threshold
// order on purpose of the blend test, which expects weights sorted by threshold.
const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "Trigger"}, {"name": "Walk", "type": "Bool"}, {"name": "Speed", "type": "Float"},
    {"name": "Mood", "type": "Int"}, {"name": "Blend", "type": "Float"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "transitions": [
          {"to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}], "duration": 0},
          {"to": "Jump", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0}]},
       {"name": "Walk", "pose": {"target": "Body", "position": [0, 1, 0]}, "transitions": [
          {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2}], "duration": 0.5},
          {"to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}], "duration": 0}]},
       {"name": "Run", "pose": {"target": "Body", "position": [0, 2, 0], "tint": [1, 0, 0, 1]}, "transitions": [
          {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 2}], "duration": 0}]},
       {"name": "Jump", "length": 1, "loop": false, "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]},
       {"name": "Wave", "length": 2, "transitions": [
          {"to": "Idle", "exitTime": 0.5, "duration": 0,
           "conditions": [{"parameter": "Mood", "mode": "Equals", "threshold": 1}]}]},
       {"name": "Yell", "pose": {"target": "Body", "tint": [1, 0.5, 0, 1]}},
       {"name": "Sit", "blend": {"parameter": "Blend", "children": [
          {"threshold": 1, "pose": {"target": "Body", "position": [0, -3, 0]}},
          {"threshold": 0, "pose": {"target": "Body", "position": [0, 0, 0]}},
          {"threshold": 0.5, "pose": {"target": "Body", "position": [0, -1, 0]}}]}}
     ],
     "anyState": [{"to": "Yell", "conditions": [{"parameter": "Mood", "mode": "Equals", "threshold": 3}], "duration": 0}]},
    {"name": "Face", "defaultState": "Calm",
     "states": [{"name": "Calm"}, {"name": "Angry", "pose": {"target": "Head", "tint": [1, 0, 0, 1]}}],
     "anyState": [{"to": "Angry", "conditions": [{"parameter": "Mood", "mode": "Greater", "threshold": 5}], "duration": 0}]}
  ]
})";

// Father has the two children that the poses name as targets. Body is grey, so a tint that
// multiplies can be told from one that replaces the colour, while Head keeps the default colour.
// Setting the controller already enters the default states, before any step has run.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    father = &world->CreateObject("Father");
    body = &father->CreateChild("Body");
    body->AddComponent<MeshFilter>().color = {0.5f, 0.5f, 0.5f, 1};
    head = &father->CreateChild("Head");
    head->AddComponent<MeshFilter>();
    animator = &father->AddComponent<Animator>();
    animator->SetController(sneak::test::ControllerFromJson(kController));
  }
  float BodyY() const { return body->transform().localPosition().y; }
  Color BodyColor() const { return body->GetComponent<MeshFilter>()->color; }
  void Run(double seconds) { world.RunFor(seconds, kDt); }

  TestWorld world;
  SceneObject* father = nullptr;
  SceneObject* body = nullptr;
  SceneObject* head = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EachLayerStartsInItsDefaultState) {
  EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
  EXPECT_EQ(animator->GetCurrentStateName(1), "Calm");
  // The controller has two layers, so index 2 is out of range and gives an empty name.
  EXPECT_EQ(animator->GetCurrentStateName(2), "");
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FALSE(animator->IsInState("Walk"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  animator->SetTrigger("Go");
  // A trigger that is set reads as true through GetBool until a transition uses it up.
  EXPECT_TRUE(animator->GetBool("Go"));
  world.Step(kDt);
  EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
  EXPECT_FALSE(animator->GetBool("Go"));
  // Back in Idle after the one-shot ends, the spent trigger does not jump again.
  Run(1.1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  Run(0.5);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilSomeTransitionUsesItOrItIsReset) {
  animator->SetBool("Walk", true);
  world.Step(kDt);
  ASSERT_EQ(animator->GetCurrentStateName(), "Walk");
  animator->SetTrigger("Go");
  Run(0.5);
  EXPECT_TRUE(animator->GetBool("Go"));  // Walk has no use for it
  animator->ResetTrigger("Go");
  EXPECT_FALSE(animator->GetBool("Go"));
  // Back in Idle, a trigger that was still set would start Jump. Jump lasts one second, so it
  // would still be the current state when the half second below has passed.
  animator->SetBool("Walk", false);
  Run(0.5);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolAndFloatConditionsCrossFadeThePose) {
  // The transition from Idle has no duration, so a single step both changes the state and applies
  // the new pose.
  animator->SetBool("Walk", true);
  world.Step(kDt);
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_FLOAT_EQ(BodyY(), 1);

  // 3 is above the threshold of 2, which starts the fade from Walk to Run.
  animator->SetFloat("Speed", 3);
  world.Step(kDt);
  // During the half-second cross-fade the state being left is still the current one.
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_EQ(animator->GetNextStateName(), "Run");
  Run(0.25);  // half way through the fade
  // After 0.25 of 0.5 seconds both states weigh half: 0.5 * 1 + 0.5 * 2 = 1.5.
  EXPECT_NEAR(BodyY(), 1.5f, 0.02f);
  Run(0.3);
  EXPECT_EQ(animator->GetCurrentStateName(), "Run");
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(BodyY(), 2);
  EXPECT_EQ(BodyColor(), (Color{0.5f, 0, 0, 1}));  // the tint multiplies the mesh's own colour
  // Gives the tint of the state by itself, not its product with the colour of the mesh.
  EXPECT_EQ(animator->currentTint("Body"), Color::Red());

  // Leaving Run puts the colour back: a state shows only what it describes.
  animator->SetFloat("Speed", 1);
  // This transition has no duration either, so one step is enough. The Walk parameter is still
  // true, which keeps the state from going on to Idle.
  world.Step(kDt);
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_EQ(BodyColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(AnimatorTest, OneShotLeavesAtItsExitTime) {
  animator->Play("Jump");
  Run(0.9);
  EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
  // Jump is one second long with exit time 1: at 0.9 seconds it still plays, at 1.05 it has left.
  Run(0.15);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, LoopingExitTimeBelowOneIsTestedOncePerPass) {
  animator->Play("Wave");
  Run(1.2);  // normalized 0.6: this pass's exit time has gone by
  animator->SetInteger("Mood", 1);
  Run(1.6);  // normalized 1.4
  EXPECT_EQ(animator->GetCurrentStateName(), "Wave");
  Run(0.25);  // past 1.5
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAnyStateButDoesNotRestartItsOwn) {
  animator->SetBool("Walk", true);
  world.Step(kDt);
  // Walk has no transition of its own on Mood, so only the any-state list can lead to Yell. Mood
  // stays 3 afterwards and the condition holds in every later step, unlike a trigger; entering
  // Yell again each time would keep its time from growing.
  animator->SetInteger("Mood", 3);
  world.Step(kDt);
  EXPECT_EQ(animator->GetCurrentStateName(), "Yell");
  float before = animator->GetCurrentNormalizedTime();
  Run(0.5);
  EXPECT_EQ(animator->GetCurrentStateName(), "Yell");
  EXPECT_GT(animator->GetCurrentNormalizedTime(), before);  // not re-entered every frame
}

TEST_F(AnimatorTest, LayersRunTheirOwnStatesAndPoseTheirOwnTargets) {
  // 6 is greater than 5, which Face asks for, but does not equal the 3 that Base asks for, so only
  // the second layer moves.
  animator->SetInteger("Mood", 6);
  world.Step(kDt);
  EXPECT_EQ(animator->GetCurrentStateName(1), "Angry");
  EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
  EXPECT_EQ(head->GetComponent<MeshFilter>()->color, Color::Red());
  EXPECT_EQ(BodyColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(AnimatorTest, PlayByNameJumpsAtOnceAndUnknownNamesChangeNothing) {
  // No step runs in this test, which shows that Play applies the pose by itself. The Walk
  // parameter is still false, so a step would send the state back to Idle.
  animator->Play("Walk");
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_FLOAT_EQ(BodyY(), 1);
  animator->Play("Angry");  // found on the second layer
  EXPECT_EQ(animator->GetCurrentStateName(1), "Angry");
  animator->Play("Nope");
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  // An unknown state or parameter is reported in the log, and the current state stays.
  EXPECT_TRUE(world.log().Contains("no state \"Nope\""));
  animator->SetBool("Missing", true);
  EXPECT_TRUE(world.log().Contains("parameter \"Missing\" does not exist"));
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAgainGoesOnUnlessATimeIsGiven) {
  animator->Play("Wave");
  Run(0.5);
  animator->Play("Wave");  // a walker asks for its state every frame
  Run(0.5);
  // Two runs of half a second make one second of Wave's two, so 0.5; had the second Play restarted
  // the state, this would read 0.25.
  EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 0.5f, 1e-4f);
  // The last argument is a normalized time. Giving one, even 0, moves the state there although it
  // is already playing.
  animator->Play("Wave", 0, 0);
  EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0);
  animator->Play("Wave", 0, 0.75f);
  EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.75f);
  animator->CrossFade("Idle", 0.5f);
  Run(0.25);
  EXPECT_TRUE(animator->IsInTransition());
  animator->CrossFade("Idle", 0.5f);  // asked again half way: the fade is not started over
  // 0.25 + 0.3 = 0.55 seconds is past the half-second fade. Had the second request started it
  // over, only 0.3 seconds would have gone by and Wave would still be current.
  Run(0.3);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedZeroFreezesStatesAndFades) {
  animator->speed = 0;
  animator->Play("Jump");
  Run(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
  EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0);
  animator->speed = 1;
  // No time was gathered at speed zero, so Jump still needs its full second from here.
  Run(1.1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
  animator->Play("Jump");
  animator->SetEnabled(false);
  // Twice the length of Jump passes without its exit being taken; once enabled again, the state
  // leaves within 1.1 seconds.
  Run(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
  animator->SetEnabled(true);
  Run(1.1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BlendStateWeighsItsNeighbouringChildren) {
  // Sit has no transitions and Mood stays 0, so it remains the current state while Blend changes.
  animator->Play("Sit");
  struct Case {
    float value;
    std::vector<float> weights;  // children by threshold 0, 0.5, 1
    float y;
  };
  // At 0.25, midway between thresholds 0 and 0.5, the height is 0.5 * 0 + 0.5 * -1 = -0.5; at 0.75
  // it is 0.5 * -1 + 0.5 * -3 = -2. The values -1 and 2 lie outside the thresholds and give the
  // nearest child full weight.
  const Case cases[] = {
      {-1, {1, 0, 0}, 0},           {0, {1, 0, 0}, 0},  {0.25f, {0.5f, 0.5f, 0}, -0.5f}, {0.5f, {0, 1, 0}, -1},
      {0.75f, {0, 0.5f, 0.5f}, -2}, {2, {0, 0, 1}, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    animator->SetFloat("Blend", c.value);
    world.Step(kDt);
    std::vector<float> w = animator->GetBlendWeights();
    // An ASSERT, because the loop below indexes three weights and must not run on a shorter list.
    ASSERT_EQ(w.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(w[i], c.weights[i], 1e-5f);
    EXPECT_NEAR(BodyY(), c.y, 1e-5f);
  }
}

// Both models have a child called Body, the name the pose targets, so the avatar decides which of
// the two is posed.
TEST_F(AnimatorTest, AvatarSwapMovesThePoseToTheOtherModel) {
  SceneObject& kid = world->CreateObject("Kid");
  SceneObject& boy = kid.CreateChild("Boy").CreateChild("Body");
  SceneObject& girl = kid.CreateChild("Girl").CreateChild("Body");
  boy.AddComponent<MeshFilter>();
  girl.AddComponent<MeshFilter>();
  auto& kidAnimator = kid.AddComponent<Animator>();
  kidAnimator.avatar = std::make_shared<engine::Avatar>(engine::Avatar{"Boy", "Boy", {}});
  kidAnimator.SetController(animator->runtimeAnimatorController);
  kidAnimator.SetFloat("Speed", 3);  // so that Run stays
  kidAnimator.Play("Run");
  world.Step(kDt);
  EXPECT_EQ(boy.GetComponent<MeshFilter>()->color, Color::Red());
  EXPECT_FLOAT_EQ(boy.transform().localPosition().y, 2);

  // The swap keeps the running state, poses the new model and gives the old one back its own
  // colour and position.
  kidAnimator.SetAvatar(std::make_shared<engine::Avatar>(engine::Avatar{"Girl", "Girl", {}}));
  world.Step(kDt);
  EXPECT_EQ(kidAnimator.GetCurrentStateName(), "Run");
  EXPECT_EQ(girl.GetComponent<MeshFilter>()->color, Color::Red());
  EXPECT_EQ(boy.GetComponent<MeshFilter>()->color, Color::White());
  EXPECT_FLOAT_EQ(boy.transform().localPosition().y, 0);
}

TEST_F(AnimatorTest, PosesAreRelativeToWhereTheTargetRests) {
  SceneObject& mother = world->CreateObject("Mother");
  // The fixture's pointers are moved to this object so that BodyY reads the right body.
  body = &mother.CreateChild("Body");
  // Set before the animator is added, these are the rest values that the pose is measured from.
  body->transform().SetLocalPosition({0, 0.9f, 0});
  body->transform().SetLocalScale({2, 2, 2});
  animator = &mother.AddComponent<Animator>();
  animator->SetController(sneak::test::ControllerFromJson(R"({"layers": [{"states": [
      {"name": "Stand"},
      {"name": "Sit", "pose": {"target": "Body", "position": [0, -0.45, 0], "scale": [1, 0.5, 1],
                               "rotation": [0, 90, 0]}}]}]})"));
  animator->Play("Sit");
  // The position is added to the rest, 0.9 - 0.45 = 0.45, and the scale multiplies it, (2, 2, 2)
  // by (1, 0.5, 1) giving (2, 1, 2). Stand has no pose, so playing it later brings the rest values
  // back.
  EXPECT_FLOAT_EQ(BodyY(), 0.45f);
  EXPECT_EQ(body->transform().localScale(), engine::Vec3(2, 1, 2));
  EXPECT_NEAR(engine::math::Angle(body->transform().localRotation(), engine::math::FromEuler({0, 90, 0})), 0, 0.01f);
  animator->Play("Stand");
  EXPECT_FLOAT_EQ(BodyY(), 0.9f);
  EXPECT_EQ(body->transform().localScale(), engine::Vec3(2, 2, 2));
}

TEST_F(AnimatorTest, SwappingControllersKeepsSharedParameters) {
  animator->SetFloat("Speed", 4);
  // Both controllers declare Speed, so its value carries over, while Walk is not declared here and
  // disappears. The layer names no default state and starts in its only one.
  animator->SetController(sneak::test::ControllerFromJson(R"({
    "parameters": [{"name": "Speed", "type": "Float"}],
    "layers": [{"states": [{"name": "Only"}]}]})"));
  EXPECT_EQ(animator->GetCurrentStateName(), "Only");
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4);
  EXPECT_FALSE(animator->HasParameter("Walk"));
}

TEST_F(AnimatorTest, StateClipPosesAndSendsItsEvents) {
  auto clip = sneak::test::ClipFromJson(R"({"wrapMode": "Loop", "length": 1,
    "curves": [{"path": "Head", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                                  {"time": 1, "value": [3, 3, 3]}]}],
    "events": [{"time": 0.5, "function": "Step"}]})");
  // The clip name in the JSON is looked up in the map given beside it.
  animator->SetController(sneak::test::ControllerFromJson(
      R"({"layers": [{"states": [{"name": "March", "clip": "March"}]}]})", {{"March", clip}}));
  int steps = 0;
  animator->onAnimationEvent.AddListener([&](const engine::AnimationEvent& e) { steps += e.functionName == "Step"; });
  Run(0.25);
  // The scale goes from 1 to 3 in one second, so after a quarter it is 1 + 0.25 * 2 = 1.5.
  EXPECT_NEAR(head->transform().localScale().x, 1.5f, 0.01f);
  Run(2.0);  // the looping clip passes its event at 0.5, 1.5 and 2.5 seconds of play... two of them so far
  EXPECT_EQ(steps, 2);
}

}  // namespace
