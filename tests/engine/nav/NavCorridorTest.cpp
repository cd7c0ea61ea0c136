// Agents walk the corridor of their last path: between searches a step moves them along it corner by corner, a
// destination nudged a little moves only the corridor's end, and a far move or a changed navmesh searches again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavFixture.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class NavCorridorTest : public NavFixture {
 protected:
  // The length of the shortest path from where the agent stands to `goal`, as the navmesh works it out afresh.
  float FreshPathLength(const engine::NavMeshAgent& agent, Vec3 goal) {
    const std::vector<Vec3> path = nav().navMesh()->CalculatePath(agent.nextPosition(), goal);
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += engine::math::Distance(path[i - 1], path[i]);
    return length;
  }
};

// Round the end of the wall: what is left, counted down step by step, stays what a fresh search would say,
// the agent keeps its pace through the corners, and one search served the whole walk.
TEST_F(NavCorridorTest, WalkingRoundCornersCountsDownTheRestOfThePathWithoutSearching) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, 0});
  const Vec3 goal{4, 0, 1};
  ASSERT_TRUE(agent.SetDestination(goal));
  ASSERT_EQ(agent.planCount(), 1u);
  ASSERT_GE(agent.corners().size(), 3u);  // two corners round the wall's end, then the goal
  float slowest = agent.speed;
  int frame = 0;
  const bool arrived = w.RunUntil(
      [&] {
        if (!agent.hasPath()) return true;
        if (frame++ % 10 == 0) {
          EXPECT_NEAR(agent.remainingDistance(), FreshPathLength(agent, goal), 0.02f) << "frame " << frame;
        }
        // Past the start-up and before the braking for the goal, the agent walks at its top speed.
        if (frame > 60 && agent.remainingDistance() > 5) slowest = std::min(slowest, glm::length(agent.velocity()));
        return false;
      },
      20);
  ASSERT_TRUE(arrived);
  EXPECT_EQ(agent.planCount(), 1u);
  EXPECT_GT(slowest, agent.speed * 0.9f);
  EXPECT_LE(Flat(agent.transform().position(), goal), 0.06f);
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
}

// A chase gives the destination again every frame. Small moves slide the corridor's end along; a jump of several
// metres searches again; and a search from scratch still comes now and then, so the path never strays far from the
// shortest one.
TEST_F(NavCorridorTest, ANudgedDestinationMovesTheCorridorsEndAndAFarOneSearchesAgain) {
  AddFloor();
  auto& agent = AddAgent({-6, 0, -6});
  Vec3 target{6, 0, 6};
  ASSERT_TRUE(agent.SetDestination(target));
  ASSERT_EQ(agent.planCount(), 1u);
  for (int i = 0; i < 20; ++i) {  // a third of a second of a shuffling target
    target.x -= 0.02f;
    ASSERT_TRUE(agent.SetDestination(target));
    w.Step();
  }
  EXPECT_EQ(agent.planCount(), 1u);
  EXPECT_LE(Flat(agent.destination(), target), 0.01f);
  EXPECT_LE(Flat(agent.corners().back(), target), 0.01f);
  EXPECT_NEAR(agent.remainingDistance(), Flat(agent.nextPosition(), target), 0.02f);

  target = {-6, 0, 6};  // far away at once
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_EQ(agent.planCount(), 2u);
  EXPECT_NEAR(agent.remainingDistance(), FreshPathLength(agent, target), 0.02f);

  for (int i = 0; i < 60; ++i) {  // a second of small moves: the periodic search comes in between
    target.z -= 0.01f;
    ASSERT_TRUE(agent.SetDestination(target));
    w.Step();
  }
  EXPECT_GE(agent.planCount(), 3u);
  EXPECT_LE(agent.planCount(), 5u);
}

// The end is nudged round the wall's end right after the search, so the last straight of the old corners now
// clips the wall. The surface holds the agent back there; it works its corners out again and still arrives.
TEST_F(NavCorridorTest, AnEndNudgedBehindTheWallStillGetsThere) {
  AddLevel();
  auto& agent = AddAgent({-4, 0, 0});
  agent.stoppingDistance = 0.1f;
  ASSERT_TRUE(agent.SetDestination({0.6f, 0, 6.9f}));
  w.Step();
  const Vec3 goal{0.6f, 0, 6.45f};
  ASSERT_TRUE(agent.SetDestination(goal));
  ASSERT_TRUE(w.RunUntil([&] { return !agent.hasPath(); }, 20)) << agent.remainingDistance() << " m left";
  EXPECT_LE(Flat(agent.transform().position(), goal), 0.1f + 0.06f);
}

// A door shuts across the way: the level is baked again and every agent walking on the old navmesh searches anew
// from where it stands, round the new wall.
TEST_F(NavCorridorTest, ANavMeshBakedAgainMidWalkSearchesAgainRoundTheNewWall) {
  AddFloor();
  auto& agent = AddAgent({-6, 0, 0});
  const Vec3 goal{6, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  w.RunFor(0.5);
  ASSERT_TRUE(agent.hasPath());
  ASSERT_LT(agent.transform().position().x, -1);
  const uint64_t plansBefore = agent.planCount();
  AddWall();
  nav().Bake();
  w.Step();
  EXPECT_EQ(agent.planCount(), plansBefore + 1);
  EXPECT_GT(agent.remainingDistance(), 12.0f);  // round the end of the wall, not through it
  bool crossedWall = false;
  const bool arrived = w.RunUntil(
      [&] {
        const Vec3 p = agent.transform().position();
        if (std::abs(p.x) < 0.45f && std::abs(p.z) < 6) crossedWall = true;
        return !agent.hasPath();
      },
      20);
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(crossedWall);
  EXPECT_LE(Flat(agent.transform().position(), goal), 0.06f);
}

}  // namespace
}  // namespace sneak::test
