/*
 * Checks clip playback at two levels. The first tests call the sampling, wrapping and event
 * functions directly with chosen times; the later ones put an Animation component on a scene
 * object, step a test world in fixed frames and read the outcome from transforms, state weights
 * and a receiver component. Clips are built from JSON text, so the expected numbers can be worked
 * out from the keys beside them. Component tests add or assign their clips before playback starts,
 * and each has its own world, so no playback state carries over between them.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/content/Reflect.h"
#include "support/TestWorld.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::SceneObject;
using engine::WrapMode;
using sneak::test::ClipFromJson;
using sneak::test::TestWorld;

// Twenty of these steps make one second, so a one-second clip or fade moves on by a twentieth per
// frame.
constexpr float kDt = 0.05f;

TEST(ClipSampling, CurvesInterpolateAsWritten) {
  // Sampled values come back in the order the curves are written, so values[2] is the Lid's
  // position. No length is given: the last key, at 2, sets it.
  auto clip = ClipFromJson(R"({"curves": [
    {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, 0]}]},
    {"property": "localScale", "interpolation": "step",
     "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]},
    {"property": "localPosition", "path": "Lid", "interpolation": "smooth",
     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 2, 0]}]},
    {"property": "active", "path": "Light", "keys": [{"time": 0, "value": true}, {"time": 1.5, "value": false}]},
    {"property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 180, 0]}]}
  ]})");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 2);
  struct Case {
    float t, x, scale, lidY, active, yaw;
  };
  // Times outside the keys hold the nearest end: -1 reads as 0 and 3 as 2. At 0.5 the linear curve
  // is a quarter through, 4 * 0.25 = 1, while the smooth one eases by 3u^2 - 2u^3 = 0.15625 for u
  // = 0.25, giving 2 * 0.15625 = 0.3125. The step curve takes a key's value exactly at its time,
  // so the scale is already 2 at 1.
  const Case cases[] = {
      {-1, 0, 1, 0, 1, 0},
      {0, 0, 1, 0, 1, 0},
      {0.5f, 1, 1, 0.3125f, 1, 45},
      {1, 2, 2, 1, 1, 90},
      {1.6f, 3.2f, 2, 1.792f, 0, 144},
      {3, 4, 2, 2, 0, 180},
  };
  std::vector<engine::Vec4> values;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    clip->Sample(c.t, values);
    EXPECT_NEAR(values[0].x, c.x, 1e-4f);
    EXPECT_NEAR(values[1].x, c.scale, 1e-4f);
    EXPECT_NEAR(values[2].y, c.lidY, 1e-3f);
    EXPECT_EQ(values[3].x, c.active);
    // Compared by the angle between the rotations, because a quaternion and its negative stand for
    // the same turn.
    EXPECT_NEAR(engine::math::Angle(engine::Vec4ToQuat(values[4]), engine::math::FromEuler({0, c.yaw, 0})), 0, 0.05f);
  }
}

TEST(ClipSampling, WrapModesMapPlayTimeIntoTheClip) {
  struct Case {
    WrapMode mode;
    double play;
    float expected;
  };
  // The clip is 2 long. Loop takes the remainder, so 4 is the start again and -0.5 counts back
  // from the end to 1.5. PingPong repeats every 4: 2.5 is on the way back, 4 - 2.5 = 1.5, and 4.5
  // is 0.5 into the next round trip.
  const Case cases[] = {
      {WrapMode::Once, 2.5, 2},        {WrapMode::Once, -1, 0},         {WrapMode::ClampForever, 9, 2},
      {WrapMode::Loop, 2.5, 0.5f},     {WrapMode::Loop, 4, 0},          {WrapMode::Loop, -0.5, 1.5f},
      {WrapMode::PingPong, 2.5, 1.5f}, {WrapMode::PingPong, 4.5, 0.5f}, {WrapMode::PingPong, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.play);
    EXPECT_NEAR(engine::WrapClipTime(c.mode, c.play, 2), c.expected, 1e-5f);
  }
}

TEST(ClipEvents, LoopingClipFiresEachEventOncePerPass) {
  auto clip =
      ClipFromJson(R"({"length": 1, "events": [{"time": 0, "function": "A"}, {"time": 0.5, "function": "B"}]})");
  std::vector<const engine::AnimationEvent*> fired;
  // The flag is true for the first interval so that an event exactly at its start, A at 0, is
  // included. The interval's end counts too, which brings in B at 0.5.
  engine::CollectClipEvents(*clip, WrapMode::Loop, 0, 0.5, true, fired);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0]->functionName, "A");
  EXPECT_EQ(fired[1]->functionName, "B");
  fired.clear();
  // The next frames go on from 0.5: B is not heard again, A comes with the second pass.
  engine::CollectClipEvents(*clip, WrapMode::Loop, 0.5, 0.9, false, fired);
  EXPECT_TRUE(fired.empty());
  // This interval crosses the loop point at 1: A falls at play time 1 and B at 1.5, in that order.
  engine::CollectClipEvents(*clip, WrapMode::Loop, 0.9, 1.6, false, fired);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0]->functionName, "A");
  EXPECT_EQ(fired[1]->functionName, "B");
  fired.clear();
  engine::CollectClipEvents(*clip, WrapMode::Once, 0.9, 7, false, fired);
  EXPECT_TRUE(fired.empty());  // a one-shot clip's events are behind it
}

// Receives animation events by name, as a game component does through its registered operations.
class EventReceiver : public engine::Component {
  SNEAK_COMPONENT(EventReceiver)

 public:
  // A count rather than a flag, so that an end event fired twice shows.
  int ends = 0;
  std::string lastText;
  void AnimationEndEvent() { ++ends; }
  void Say(std::string text) { lastText = std::move(text); }
};

// Runs while static objects are set up, before any test; the bool just gives the lambda something
// to initialise.
const bool kReceiverRegistered = [] {
  engine::content::TypeRegistry::Global().Register<EventReceiver>("EventReceiver", [](auto& r) {
    // The registered names must match the "function" strings in the clips' events.
    r.Method("AnimationEndEvent", &EventReceiver::AnimationEndEvent);
    r.Method("Say", &EventReceiver::Say);
  });
  return true;
}();

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    door = &world->CreateObject("Door");
    lid = &door->CreateChild("Lid");
    open = ClipFromJson(R"({"length": 1,
      "curves": [{"path": "Lid", "property": "localPosition",
                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}],
      "events": [{"time": 0.5, "function": "Say", "string": "half"}, {"time": 1, "function": "AnimationEndEvent"}]})",
                        "open");
    // Both keys hold x at 4 and open keeps x at 0, so during a blend the lid's x is 4 times shut's
    // weight.
    shut = ClipFromJson(R"({"length": 1, "wrapMode": "Loop",
      "curves": [{"path": "Lid", "property": "localPosition",
                  "keys": [{"time": 0, "value": [4, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]})",
                        "shut");
    animation = &door->AddComponent<Animation>();
    receiver = &door->AddComponent<EventReceiver>();
    animation->AddClip(open);
    animation->AddClip(shut);
  }
  float LidY() const { return lid->transform().localPosition().y; }
  float LidX() const { return lid->transform().localPosition().x; }
  void Run(double seconds) { world.RunFor(seconds, kDt); }

  TestWorld world;
  SceneObject* door = nullptr;
  SceneObject* lid = nullptr;
  std::shared_ptr<AnimationClip> open, shut;
  Animation* animation = nullptr;
  EventReceiver* receiver = nullptr;
};

TEST_F(AnimationTest, OnceClipPlaysToItsEndFiresEachEventOnceAndStops) {
  ASSERT_TRUE(animation->Play("open"));
  EXPECT_TRUE(animation->isPlaying());
  Run(0.5);
  EXPECT_NEAR(LidY(), 1, 1e-4f);
  EXPECT_EQ(receiver->lastText, "half");
  Run(0.6);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(LidY(), 2);                      // the last pose stays
  EXPECT_FLOAT_EQ((*animation)["open"]->time, 0);  // rewound for the next play
  // Frames stepped after the stop would reveal a second end event.
  Run(1);
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_FALSE(animation->Play("missing"));
}

TEST_F(AnimationTest, WrapModeOfThePlayerOrStateOverridesTheClip) {
  (*animation)["open"]->wrapMode = WrapMode::ClampForever;
  animation->Play("open");
  Run(3);
  EXPECT_TRUE(animation->IsPlaying("open"));
  EXPECT_FLOAT_EQ(LidY(), 2);
  EXPECT_EQ(receiver->ends, 1);

  (*animation)["open"]->wrapMode = WrapMode::Loop;
  // Half a second after the change the lid has left the top, so a new wrap mode takes hold in a
  // state that is already playing.
  Run(0.5);
  EXPECT_LT(LidY(), 2);
  EXPECT_TRUE(animation->IsPlaying("open"));
}

TEST_F(AnimationTest, NegativeSpeedFromTheEndPlaysBackwards) {
  auto* state = (*animation)["open"];
  state->speed = -1;
  // From 1, a quarter second backwards leaves the time at 0.75 and y at 1.5; the 0.8 after that
  // passes 0, where the clip stops.
  state->time = state->length();
  animation->Play("open");
  Run(0.25);
  EXPECT_NEAR(LidY(), 1.5f, 1e-4f);
  Run(0.8);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(LidY(), 0);
  EXPECT_EQ(receiver->lastText, "half");
}

TEST_F(AnimationTest, CrossFadeMovesWeightLinearlyAndStopsTheOldClip) {
  (*animation)["open"]->wrapMode = WrapMode::Loop;
  // Looping keeps open alive through the fade, since 0.2 + 1.0 seconds would run past its length
  // of 1.
  animation->Play("open");
  Run(0.2);
  animation->CrossFade("shut", 1.0f);
  for (int frame = 1; frame <= 20; ++frame) {
    world.Step(kDt);
    float wOpen = (*animation)["open"]->weight;
    float wShut = (*animation)["shut"]->weight;
    SCOPED_TRACE(frame);
    EXPECT_NEAR(wShut, frame * kDt, 1e-4f);
    EXPECT_NEAR(wOpen + wShut, 1, 1e-4f);
    if (frame == 10) {
      EXPECT_NEAR(LidX(), 2, 1e-3f);  // half of shut's x of 4
    }
  }
  world.Step(kDt);
  EXPECT_FALSE(animation->IsPlaying("open"));
  EXPECT_TRUE(animation->IsPlaying("shut"));
  EXPECT_FLOAT_EQ(LidX(), 4);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
  SceneObject& box = world->CreateObject("Box");
  box.CreateChild("Lid");
  // Inactive while the clip is assigned, so that activation finds the default clip in place and
  // starts it without a Play call.
  box.SetActive(false);
  auto& a = box.AddComponent<Animation>();
  a.clip = open;
  box.SetActive(true);
  EXPECT_TRUE(a.IsPlaying("open"));
  Run(0.5);
  EXPECT_NEAR(box.FindChild("Lid")->transform().localPosition().y, 1, 1e-4f);
}

}  // namespace

namespace {

TEST(RelativeClip, PlaysFromWhereTheObjectStoodAndBackAgain) {
  TestWorld world;
  SceneObject& robot = world->CreateObject("Robot");
  robot.transform().SetLocalPosition({0, 0, 5});
  auto& animation = robot.AddComponent<Animation>();
  animation.AddClip(ClipFromJson(R"({"relative": true, "length": 1, "curves": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}]})",
                                 "Menu/RobotIntocar"));
  robot.transform().SetLocalPosition({0, 0, 6});  // it moved before the clip first played
  ASSERT_TRUE(animation.Play("RobotIntocar"));
  // The keys are offsets from where the robot stood at the first play: 6 + 2 = 8, not 5 + 2.
  world.RunFor(1.5, kDt);
  EXPECT_FLOAT_EQ(robot.transform().localPosition().z, 8);
  // Backwards from the end, as the main menu plays it: no jump, back to where it started.
  auto* state = animation["RobotIntocar"];
  state->speed = -1;
  state->time = state->length();
  animation.Play("RobotIntocar");
  world.Step(kDt);
  EXPECT_NEAR(robot.transform().localPosition().z, 8 - 2 * kDt, 1e-4f);
  world.RunFor(1.5, kDt);
  // The starting point is still 6 on the second play; taken anew from 8, the run would have ended
  // at 8.
  EXPECT_FLOAT_EQ(robot.transform().localPosition().z, 6);
}

}  // namespace
