#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class NavMeshAgent;
class SceneObject;

// Walks a NavMeshAgent along a waypoint path: an object whose children, in order, are the waypoints.
//
// SetPath drops whatever path was being followed and starts the agent (clearing its stopped flag) towards the
// first waypoint; each waypoint counts as passed within `waypointReachDistance` (the last one when the agent
// arrives at it), and the next one is taken at once. isMoving() reads true from the moment a path is set
// until the last waypoint is reached, and false after Stop(). Waypoints are read when the agent heads for
// them, so a waypoint moved in the meantime is walked to where it now stands.
//
// If something else clears the agent's path or switches it off and on while a path is followed, the follower
// sends the agent on to its current waypoint again; only Stop() (or a new SetPath) ends the walk early.
class WaypointPathFollower : public Component {
  SNEAK_COMPONENT(WaypointPathFollower)

 public:
  // The agent to drive; when unset, the one on this object.
  Ref<NavMeshAgent> agent;
  float waypointReachDistance = 0.5f;

  // False (and nothing moves) when the path has no waypoints or no object has the name.
  bool SetPath(SceneObject* path);
  bool SetPath(std::string_view pathName);
  // Ends the walk where the agent stands.
  void Stop();

  bool isMoving() const { return moving_; }
  SceneObject* path() const;
  // Index of the waypoint being walked to, -1 when not moving.
  int currentWaypoint() const { return moving_ ? index_ : -1; }

  // A disabled follower pauses: the walk goes on when it is enabled again.
  void Update() override;

 private:
  NavMeshAgent* Agent();
  bool HeadFor(NavMeshAgent& a);
  bool Reached(const NavMeshAgent& a) const;

  Ref<SceneObject> path_;
  int index_ = 0;
  bool moving_ = false;
  bool issued_ = false;       // the agent was sent to the current waypoint
  bool targetKnown_ = false;  // target_ holds the waypoint as placed on the navmesh
  Vec3 target_{0};
};

}  // namespace engine
