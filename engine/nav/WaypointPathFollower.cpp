/*
 * Drives an agent through a path's children one at a time. SetPath starts the walk, and Update
 * then sends the agent out, waits for its route, tests for arrival and advances the index. Three
 * flags hold the progress: moving_ for the whole walk, issued_ for the order to the current
 * waypoint, and targetKnown_ for the destination read back from the agent.
 */
#include "engine/nav/WaypointPathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

constexpr float kSlack = 0.1f;

// Ignores Y, so a height difference between agent and target does not prevent arrival.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

SceneObject* WaypointPathFollower::path() const { return path_.Get(); }

// Stores the agent it finds in the public field, so the lookup is repeated only while that
// reference is empty.
NavMeshAgent* WaypointPathFollower::Agent() {
  if (!agent) agent = GetComponent<NavMeshAgent>();
  return agent.Get();
}

bool WaypointPathFollower::SetPath(std::string_view pathName) {
  SceneObject* found = world().Find(pathName);
  if (!found) {
    Log::Warn("WaypointPathFollower on '{}': no path named '{}'", gameObject().name(), pathName);
    Stop();
    return false;
  }
  return SetPath(found);
}

bool WaypointPathFollower::SetPath(SceneObject* newPath) {
  // Runs before the new path is checked, so a rejected path also ends the old walk.
  Stop();
  if (!newPath || newPath->children().empty()) {
    Log::Warn("WaypointPathFollower on '{}': path '{}' has no waypoints", gameObject().name(),
              newPath ? newPath->name() : std::string("none"));
    return false;
  }
  path_ = newPath;
  index_ = 0;
  moving_ = true;
  // Without a usable agent the walk is still accepted; issued_ stays false and Update sends the
  // order later.
  if (NavMeshAgent* a = Agent(); a && a->isActiveAndEnabled()) HeadFor(*a);
  return true;
}

void WaypointPathFollower::Stop() {
  // Clears the agent's path only if this follower gave the order.
  if (moving_ && issued_) {
    if (NavMeshAgent* a = Agent(); a && a->isActiveAndEnabled()) a->ResetPath();
  }
  moving_ = false;
  issued_ = false;
  targetKnown_ = false;
  path_.Reset();
}

bool WaypointPathFollower::HeadFor(NavMeshAgent& a) {
  SceneObject* p = path_.Get();
  if (!p || index_ >= static_cast<int>(p->children().size())) {
    // The path object went away (or lost waypoints) under us: there is nothing left to walk.
    moving_ = false;
    issued_ = false;
    return false;
  }
  a.isStopped = false;
  // If the agent refuses, issued_ is false and the next Update tries again.
  issued_ = a.SetDestination(p->children()[index_]->transform().position());
  // While the route is pending, the destination is not read yet; Update picks it up afterwards.
  targetKnown_ = issued_ && !a.pathPending();
  if (targetKnown_) target_ = a.destination();
  return issued_;
}

bool WaypointPathFollower::Reached(const NavMeshAgent& a) const {
  const SceneObject* p = path_.Get();
  const bool last = !p || index_ + 1 >= static_cast<int>(p->children().size());
  // With a reach of 0.5 and a stopping distance of 0.2, a middle waypoint passes at 0.5, the last
  // one at 0.2.
  const float near = last ? std::max(a.stoppingDistance, 0.05f) : std::max(waypointReachDistance, a.stoppingDistance);
  // On the last waypoint a live path means the agent is still arriving, so distance alone does not
  // end the walk.
  if (a.hasPath()) return !last && a.remainingDistance() <= near;
  // No path: either the agent arrived, or someone dropped its path on the way (then it is sent again).
  return FlatDistance(a.nextPosition(), target_) <= near + kSlack;
}

void WaypointPathFollower::Update() {
  if (!moving_) return;
  NavMeshAgent* a = Agent();
  if (!a || !a->isActiveAndEnabled()) return;  // wait for it to be switched back on
  if (!issued_) {
    HeadFor(*a);
    return;
  }
  if (a->pathPending()) return;
  if (!targetKnown_) {
    target_ = a->destination();
    targetKnown_ = true;
  }
  if (!Reached(*a)) {
    if (!a->hasPath()) HeadFor(*a);
    return;
  }
  SceneObject* p = path_.Get();
  // Advances only while the path object exists; after index 2 of three children the walk ends.
  if (!p || ++index_ >= static_cast<int>(p->children().size())) {
    moving_ = false;
    issued_ = false;
    path_.Reset();
    return;
  }
  HeadFor(*a);
}

}  // namespace engine
