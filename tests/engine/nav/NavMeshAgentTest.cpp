#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class NavMeshAgentTest : public NavFixture {};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndArrivesWithinItsStoppingDistance) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, 0});
  for (float stopping : {0.0f, 0.5f, 1.5f}) {
    SCOPED_TRACE(stopping);
    ASSERT_TRUE(agent.Warp({-4, 0, 0}));
    agent.stoppingDistance = stopping;
    const Vec3 goal{4, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // Around the end of the wall, not through it: longer than the 8 m straight line.
    EXPECT_GT(agent.remainingDistance(), 14.0f);

    float lastRemaining = agent.remainingDistance();
    bool crossedWall = false, remainingGrew = false;
    const bool arrived = w.RunUntil(
        [&] {
          const Vec3 p = agent.transform().position();
          if (std::abs(p.x) < 0.2f + 0.25f && std::abs(p.z) < 6) crossedWall = true;
          if (agent.hasPath() && agent.remainingDistance() > lastRemaining + 0.05f) remainingGrew = true;
          lastRemaining = agent.remainingDistance();
          return !agent.hasPath();
        },
        20);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(crossedWall);
    EXPECT_FALSE(remainingGrew);
    EXPECT_LE(Flat(agent.transform().position(), goal), stopping + 0.06f);
    EXPECT_GT(Flat(agent.transform().position(), goal), stopping - 0.3f);  // it did not walk on past the mark
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
    w.StepFrames(30);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    EXPECT_LE(Flat(agent.transform().position(), goal), stopping + 0.06f);
  }
}

// The walkable surface lies a little above or below what a level designer marks: a waypoint on the floor of
// a thick box floor, or one placed at knee height. The agent still arrives there with a small stopping distance.
TEST_F(NavMeshAgentTest, ArrivesAtAMarkAboveOrBelowTheWalkableSurface) {
  AddStatic("Floor", engine::PrimitiveType::Box, {0, -0.1f, 0}, {20, 0.2f, 20});
  auto& agent = AddAgent({-4, 0, -4});
  agent.stoppingDistance = 0.1f;
  for (const Vec3 goal : {Vec3{3, 0, 3}, Vec3{-3, 0.4f, 3}, Vec3{3, -0.15f, -3}}) {
    SCOPED_TRACE(goal.y);
    ASSERT_TRUE(agent.SetDestination(goal));
    // A moment later the mark is given again, as a follower re-aims at its waypoint: the agent slides its path's
    // end along the surface instead of planning anew, and that end must lie on the surface too.
    w.StepFrames(3);
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 15))
        << "still walking, " << agent.remainingDistance() << " m left";
    EXPECT_LE(Flat(agent.transform().position(), goal), 0.1f + 0.06f);
  }
}

TEST_F(NavMeshAgentTest, PathStateBeforeDuringAndAfterAWalk) {
  auto& agent = AddAgent({-4, 0, -8});
  // No static geometry yet: the destination waits for a navmesh.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
  EXPECT_TRUE(agent.SetDestination({4, 0, -8}));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
  w.Step();
  EXPECT_TRUE(agent.pathPending());

  AddLevel();
  nav().Bake();
  w.Step();
  EXPECT_FALSE(agent.pathPending());
  ASSERT_TRUE(agent.hasPath());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.remainingDistance(), 8.0f, 0.3f);

  w.RunFor(1);
  EXPECT_GT(agent.remainingDistance(), 0.5f);
  EXPECT_LT(agent.remainingDistance(), 7.5f);
  EXPECT_GT(glm::length(agent.velocity()), 1.0f);
  // Facing where it walks (+X).
  EXPECT_GT(agent.transform().forward().x, 0.9f);

  ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 10));
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
  EXPECT_NEAR(Flat(agent.destination(), {4, 0, -8}), 0, 0.01f);
}

TEST_F(NavMeshAgentTest, StoppedFlagHoldsThePathAndResetPathDropsIt) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, -8});
  ASSERT_TRUE(agent.SetDestination({4, 0, -8}));
  w.RunFor(0.5);
  agent.isStopped = true;
  w.RunFor(1);
  const Vec3 held = agent.transform().position();
  w.RunFor(1);
  EXPECT_LT(Flat(agent.transform().position(), held), 0.01f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_GT(agent.remainingDistance(), 1.0f);

  agent.isStopped = false;
  w.RunFor(0.5);
  EXPECT_GT(Flat(agent.transform().position(), held), 0.3f);

  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
  w.RunFor(1);
  const Vec3 rest = agent.transform().position();
  w.RunFor(1);
  EXPECT_LT(Flat(agent.transform().position(), rest), 0.01f);
}

// Switching an agent off and on is how a caller restarts it: the hold of isStopped goes with it.
TEST_F(NavMeshAgentTest, SwitchingOffAndOnLiftsTheStoppedFlag) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, -8});
  agent.isStopped = true;
  agent.SetEnabled(false);
  agent.SetEnabled(true);
  EXPECT_FALSE(agent.isStopped);
  const Vec3 start = agent.transform().position();
  ASSERT_TRUE(agent.SetDestination({4, 0, -8}));
  w.RunFor(1);
  EXPECT_GT(Flat(agent.transform().position(), start), 0.5f);
}

TEST_F(NavMeshAgentTest, SwitchingOnSnapsToTheNavMesh) {
  AddLevel();
  struct Case {
    const char* name;
    Vec3 placed;
    Vec3 expected;
    float tolerance;
  };
  // The agent stands agentRadius (0.3) clear of the 0.4 m wall, so a point inside it snaps to x = +-0.5 (to within a
  // voxel).
  const Case cases[] = {
      {"above the floor", {3, 1.5f, 2}, {3, 0, 2}, 0.05f},
      {"below the floor", {-2, -1, 5}, {-2, 0, 5}, 0.05f},
      {"inside the wall", {0.1f, 0, 2}, {0.55f, 0, 2}, 0.1f},
  };
  auto& agent = AddAgent({-4, 0, -8});
  ASSERT_TRUE(agent.SetDestination({4, 0, -8}));
  w.RunFor(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition(c.placed);
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    const Vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(p.y, c.expected.y, 0.15f);
    EXPECT_NEAR(p.z, c.expected.z, c.tolerance);
    // And it stays put: a switched-on agent without a path does not drift.
    w.RunFor(0.5);
    EXPECT_LT(Flat(agent.transform().position(), p), 0.01f);
  }
}

TEST_F(NavMeshAgentTest, SetDestinationOnASwitchedOffAgentFails) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, -8});
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.SetDestination({4, 0, -8}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(w.log().Contains("switched off"));
}

TEST_F(NavMeshAgentTest, WarpAndMovesByHandReplaceTheAgent) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, -8});
  ASSERT_TRUE(agent.SetDestination({-4, 0, 8}));
  w.RunFor(0.5);
  EXPECT_TRUE(agent.Warp({5, 0, 5}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Flat(agent.transform().position(), {5, 0, 5}), 0.01f);
  EXPECT_FALSE(agent.Warp({50, 0, 50}));  // nowhere near the floor

  // Moved by hand while walking: it carries on to its destination from the new spot.
  agent.Warp({-4, 0, -8});
  ASSERT_TRUE(agent.SetDestination({-4, 0, 8}));
  w.RunFor(0.5);
  agent.transform().SetPosition({-8, 0, 0});
  w.Step();
  EXPECT_LT(Flat(agent.transform().position(), {-8, 0, 0}), 0.2f);
  ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 10));
  EXPECT_LT(Flat(agent.transform().position(), {-4, 0, 8}), 0.06f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, 0});
  // The middle of the wall: the walkable point nearest to it is beside the wall, on either side.
  ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
  ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 10));
  const Vec3 p = agent.transform().position();
  EXPECT_NEAR(std::abs(p.x), 0.55f, 0.1f);
  EXPECT_NEAR(p.z, 0, 0.2f);
  EXPECT_FALSE(agent.SetDestination({60, 0, 60}));  // nothing walkable anywhere near
  EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, ChasesAMovingTargetAndCatchesIt) {
  AddLevel();
  auto& agent = AddAgent({-6, 0, -6});
  Vec3 target{5, 0, 8};
  bool caught = false;
  for (int frame = 0; frame < 60 * 20 && !caught; ++frame) {
    target.x = 5 + std::sin(frame * 0.01f);  // the child shuffles about on the far side of the wall
    ASSERT_TRUE(agent.SetDestination(target));
    w.Step();
    caught = engine::math::Distance(agent.transform().position(), target) <= 2.0f;
  }
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace sneak::test
