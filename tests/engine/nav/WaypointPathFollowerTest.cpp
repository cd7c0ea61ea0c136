#include <gtest/gtest.h>

#include <vector>

#include "NavFixture.h"
#include "engine/nav/WaypointPathFollower.h"

namespace sneak::test {
namespace {

using engine::Vec3;

class WaypointPathFollowerTest : public NavFixture {
 protected:
  WaypointPathFollowerTest() {
    AddLevel();
    agent_ = &AddAgent({-4, 0, -8}, "Father");
    follower_ = &agent_->gameObject().AddComponent<engine::WaypointPathFollower>();
  }

  engine::SceneObject& AddPath(const std::string& name, const std::vector<Vec3>& points) {
    engine::SceneObject& path = w->CreateObject(name);
    for (size_t i = 0; i < points.size(); ++i) {
      path.CreateChild("Waypoint" + std::to_string(i)).transform().SetPosition(points[i]);
    }
    return path;
  }

  // Steps until the follower stops moving, noting the nearest the agent came to each point.
  bool WalkToTheEnd(const std::vector<Vec3>& points, std::vector<float>& nearest, double seconds = 30) {
    nearest.assign(points.size(), 1e9f);
    return w.RunUntil(
        [&] {
          for (size_t i = 0; i < points.size(); ++i) {
            nearest[i] = std::min(nearest[i], Flat(agent_->transform().position(), points[i]));
          }
          return !follower_->isMoving();
        },
        seconds);
  }

  engine::NavMeshAgent* agent_;
  engine::WaypointPathFollower* follower_;
};

// Around the end of the wall and back on the other side.
const std::vector<Vec3> kAround = {{-4, 0, 7}, {4, 0, 7}, {4, 0, 0}};
const std::vector<Vec3> kHome = {{-8, 0, -8}, {-8, 0, 8}};

TEST_F(WaypointPathFollowerTest, IsMovingFromSetPathUntilTheLastWaypoint) {
  AddPath("tvToWifePath", kAround);
  EXPECT_FALSE(follower_->isMoving());
  ASSERT_TRUE(follower_->SetPath("tvToWifePath"));
  EXPECT_TRUE(follower_->isMoving());  // at once, before any frame ran
  EXPECT_EQ(follower_->currentWaypoint(), 0);

  std::vector<float> nearest;
  ASSERT_TRUE(WalkToTheEnd(kAround, nearest));
  for (size_t i = 0; i + 1 < kAround.size(); ++i) EXPECT_LE(nearest[i], follower_->waypointReachDistance + 0.1f) << i;
  EXPECT_LE(Flat(agent_->transform().position(), kAround.back()), 0.15f);
  EXPECT_EQ(follower_->currentWaypoint(), -1);
  w.RunFor(1);
  EXPECT_FALSE(follower_->isMoving());
  EXPECT_LE(Flat(agent_->transform().position(), kAround.back()), 0.15f);
}

TEST_F(WaypointPathFollowerTest, StopEndsTheWalkWhereTheAgentStands) {
  ASSERT_TRUE(follower_->SetPath(&AddPath("p", kAround)));
  w.RunFor(1);
  follower_->Stop();
  EXPECT_FALSE(follower_->isMoving());
  EXPECT_FALSE(agent_->hasPath());
  w.RunFor(0.5);
  const Vec3 rest = agent_->transform().position();
  w.RunFor(2);
  EXPECT_FALSE(follower_->isMoving());
  EXPECT_LT(Flat(agent_->transform().position(), rest), 0.01f);
  EXPECT_GT(Flat(rest, kAround.front()), 1.0f);  // it did not carry on to the waypoint
}

TEST_F(WaypointPathFollowerTest, ANewPathReplacesTheOneBeingWalked) {
  AddPath("errand", kAround);
  AddPath("home", kHome);
  ASSERT_TRUE(follower_->SetPath("errand"));
  w.RunFor(1);
  ASSERT_TRUE(follower_->SetPath("home"));
  EXPECT_TRUE(follower_->isMoving());
  EXPECT_EQ(follower_->path()->name(), "home");
  std::vector<float> nearest;
  ASSERT_TRUE(WalkToTheEnd(kHome, nearest));
  EXPECT_LE(Flat(agent_->transform().position(), kHome.back()), 0.15f);
}

TEST_F(WaypointPathFollowerTest, KeepsGoingWhenTheAgentIsInterruptedAndRestartsAStoppedAgent) {
  ASSERT_TRUE(follower_->SetPath(&AddPath("p", kAround)));
  w.RunFor(1);
  // Someone else drops the agent's path and switches it off and on: the walk goes on.
  agent_->ResetPath();
  agent_->SetEnabled(false);
  w.StepFrames(3);
  EXPECT_TRUE(follower_->isMoving());
  agent_->SetEnabled(true);
  std::vector<float> nearest;
  ASSERT_TRUE(WalkToTheEnd(kAround, nearest));
  EXPECT_LE(Flat(agent_->transform().position(), kAround.back()), 0.15f);

  // An agent left stopped (after a chase) is set walking again by the next path.
  agent_->isStopped = true;
  ASSERT_TRUE(follower_->SetPath(&AddPath("back", kHome)));
  EXPECT_FALSE(agent_->isStopped);
  ASSERT_TRUE(WalkToTheEnd(kHome, nearest));
  EXPECT_LE(Flat(agent_->transform().position(), kHome.back()), 0.15f);
}

TEST_F(WaypointPathFollowerTest, PathsWithoutWaypointsDoNotMove) {
  EXPECT_FALSE(follower_->SetPath("no such path"));
  EXPECT_FALSE(follower_->isMoving());
  EXPECT_FALSE(follower_->SetPath(&w->CreateObject("empty")));
  EXPECT_FALSE(follower_->isMoving());
  EXPECT_FALSE(follower_->SetPath(static_cast<engine::SceneObject*>(nullptr)));
  EXPECT_FALSE(follower_->isMoving());
}

TEST_F(WaypointPathFollowerTest, AnUnreachableWaypointIsWalkedTowardsAndPassed) {
  // The middle waypoint is inside the wall: the agent goes as near as it can and carries on.
  const std::vector<Vec3> points = {{-4, 0, 0}, {0, 0, 0}, {-4, 0, 4}};
  ASSERT_TRUE(follower_->SetPath(&AddPath("p", points)));
  std::vector<float> nearest;
  ASSERT_TRUE(WalkToTheEnd(points, nearest));
  // The nearest walkable point is 0.6 from it, and a middle waypoint counts as passed within the reach.
  EXPECT_LE(nearest[1], 0.6f + follower_->waypointReachDistance + 0.1f);
  EXPECT_LE(Flat(agent_->transform().position(), points.back()), 0.15f);
}

}  // namespace
}  // namespace sneak::test
