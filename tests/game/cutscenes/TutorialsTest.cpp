/*
 * Checks two tutorial volumes by calling their trigger handlers directly with hand-built player
 * colliders. The tag on the collider's root decides who counts: the robot sets off the fight
 * prompts, the car sets off the transform prompt and is held in place. A prompt is pulsing while
 * its animator is enabled. Both volumes look at the stored done flag when they start, so a change
 * to it affects a running volume only at its next start.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cutscenes/Fight_Tutorial.h"
#include "game/cutscenes/Tutorial_Show_Enabler.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

struct Tutorials : ::testing::Test {
  // A prompt whose animator is off until a tutorial switches it on.
  SceneObject& Prompt(const char* name) {
    SceneObject& o = w->CreateObject(name);
    o.AddComponent<Animator>().SetEnabled(false);
    return o;
  }
  // A player's collider under a root with `rootTag`, with a dynamic body.
  Collider& Player(const char* rootTag) {
    // The tag under test goes on the root, while the collider sits on a child tagged PlayerC in
    // both cases, so only the root tells robot from car.
    SceneObject& root = w->CreateObject("Rig");
    root.SetTag(rootTag);
    SceneObject& body = root.CreateChild("Vehicle");
    body.SetTag("PlayerC");
    // Gives the collider an attached body, which the vehicle prompt makes kinematic.
    body.AddComponent<Rigidbody>();
    return body.AddComponent<BoxCollider>();
  }
  static bool Pulsing(SceneObject& o) { return o.GetComponent<Animator>()->enabled(); }

  TestWorld w;
};

TEST_F(Tutorials, TheFightPromptPulsesTwoSecondsAfterEachEntryAndIsDoneForGood) {
  SceneObject& kick = Prompt("KickPrompt");
  SceneObject& punch = Prompt("PunchPrompt");
  SceneObject& volume = w->CreateObject("FightTutorial");
  auto& fight = volume.AddComponent<Fight_Tutorial>();
  fight.kick = &kick;
  fight.puch = &punch;
  w.Step();
  fight.OnTriggerEnter(Player("PlayerCar"));  // the car: not the robot
  EXPECT_FALSE(Pulsing(kick));
  Collider& robot = Player("Player");
  fight.OnTriggerEnter(robot);
  EXPECT_TRUE(Pulsing(kick));
  EXPECT_TRUE(Pulsing(punch));
  w.RunFor(1);
  // The first routine began at 0 and this one at 1 second. At 2.05 the first ends, switching the
  // kick prompt off and storing the done flag although the second is still running; that one ends
  // at about 3.
  fight.OnTriggerEnter(robot);  // a second routine
  w.RunFor(1.05);
  EXPECT_FALSE(Pulsing(kick));  // the first ended
  EXPECT_EQ(Prefs::GetInt("Tutorial_Done"), 1);
  w.RunFor(1);
  EXPECT_FALSE(Pulsing(punch));
  EXPECT_TRUE(volume.activeSelf());  // it deactivates itself only at the next start
}

TEST_F(Tutorials, TheVehiclePromptHoldsTheCarThatDroveIn) {
  SceneObject& transform = Prompt("TransformPrompt");
  SceneObject& volume = w->CreateObject("VehicleTutorial");
  auto& prompt = volume.AddComponent<Tutorial_Show_Enabler>();
  prompt.transformButton = &transform;
  w.Step();
  Collider& robot = Player("Player");
  prompt.OnTriggerEnter(robot);
  EXPECT_FALSE(Pulsing(transform));
  // The robot's body stays dynamic, so driving in on foot does not freeze the player.
  EXPECT_FALSE(robot.attachedRigidbody()->isKinematic);
  Collider& car = Player("PlayerCar");
  prompt.OnTriggerEnter(car);
  EXPECT_TRUE(Pulsing(transform));
  EXPECT_TRUE(car.attachedRigidbody()->isKinematic);
  EXPECT_EQ(Prefs::GetInt("Tutorial_Done"), 0);  // it marks nothing done

  // A car set in the scene is the one held, whoever drove in.
  SceneObject& other = w->CreateObject("OtherCar");
  auto& otherBody = other.AddComponent<Rigidbody>();
  // With the field set, the prompt holds this body and leaves the entering car free to move.
  prompt.car = &other;
  Collider& second = Player("PlayerCar");
  prompt.OnTriggerEnter(second);
  EXPECT_TRUE(otherBody.isKinematic);
  EXPECT_FALSE(second.attachedRigidbody()->isKinematic);
}

TEST_F(Tutorials, BothAreGoneOnceTheTutorialIsDone) {
  // Only the exact value 1 counts as done: with 0 and with 2 both volumes stay active.
  for (int done : {0, 1, 2}) {
    Prefs::SetInt("Tutorial_Done", done);
    // New volumes are made for each value because the flag is read when a volume starts.
    SceneObject& fight = w->CreateObject("FightTutorial");
    fight.AddComponent<Fight_Tutorial>();
    SceneObject& vehicle = w->CreateObject("VehicleTutorial");
    vehicle.AddComponent<Tutorial_Show_Enabler>();
    w.Step();
    EXPECT_EQ(fight.activeSelf(), done != 1) << done;
    EXPECT_EQ(vehicle.activeSelf(), done != 1) << done;
  }
}

}  // namespace
