/*
 * Moves a player object by hand and checks that Footsteps counts distance along the ground,
 * ignores height, and plays through an AudioSource the test does not add.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Footsteps.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

TEST(Footsteps, StepsEveryStepDistanceOfGroundTravelOnly) {
  TestWorld tw;
  SceneObject& player = tw->CreateObject("Player");
  auto& steps = player.AddComponent<Footsteps>();
  steps.volume = 0.2f;
  steps.stepDistance = 0.5f;
  steps.clips = {AudioClip::Silence("a", 0.2), AudioClip::Silence("b", 0.2)};
  tw.Step();

  // Up a ladder: no steps.
  for (int i = 0; i < 60; ++i) {
    player.transform().Translate({0, 0.05f, 0}, Space::World);
    tw.Step();
  }
  EXPECT_EQ(steps.stepsPlayed(), 0);

  // 3.1 metres along the ground at 0.05 m per frame (diagonally, so both axes count): 6 steps.
  for (int i = 0; i < 62; ++i) {
    player.transform().Translate({0.03f, 0, 0.04f}, Space::World);
    tw.Step();
  }
  EXPECT_EQ(steps.stepsPlayed(), 6);
  auto* source = player.GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  // The last step fell a couple of frames ago, well within the 0.2 s clip.
  EXPECT_TRUE(source->isPlaying());

  steps.Step();
  EXPECT_EQ(steps.stepsPlayed(), 7);
}

}  // namespace
