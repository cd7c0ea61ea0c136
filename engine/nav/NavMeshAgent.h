#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSystem;

// Walks its object over the navmesh: it plans a path to its destination, steers along the path's corners
// with its speed, acceleration and angular speed, keeps the object on the walkable surface and turns it to
// face where it goes. Agents do not avoid each other.
//
// What the path state reads, and when:
//   before any destination:   hasPath false, pathPending false, remainingDistance 0
//   after SetDestination:     the path is planned at once when the agent stands on the navmesh, so hasPath
//                             is true and remainingDistance is the length of the path. pathPending is true
//                             only while the agent waits to be placed (the navmesh is not baked yet); the
//                             path is planned as soon as it is.
//   while walking:            remainingDistance is the length of the rest of the path
//   on arrival (the rest is within stoppingDistance, or the end is reached): the path ends: hasPath false,
//                             remainingDistance 0. The destination keeps its value.
//   after ResetPath or being switched off: as before any destination.
// An unreachable destination is replaced by the reachable point nearest to it (destination() reads it).
//
// Switching the agent off drops its path and stops it; switching it on clears isStopped and places it on the
// nearest point of the navmesh (within 2 m sideways, 4 m up or down). Moving the object by hand re-places the agent
// there and, when it had a path, plans again from the new spot.
class NavMeshAgent : public Component {
  SNEAK_COMPONENT(NavMeshAgent)

 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed = 3.5f;          // top speed, m/s
  float angularSpeed = 120;    // degrees per second
  float acceleration = 8;      // m/s^2, both speeding up and braking
  float stoppingDistance = 0;  // the agent arrives this close to its destination
  bool autoBraking = true;     // slow down before the end of the path instead of stopping dead
  float baseOffset = 0;        // height of the object's origin above the walkable surface
  bool updatePosition = true;  // move the object; off: only the agent's own position moves
  bool updateRotation = true;  // turn the object towards where it goes
  // Holds the agent where it is (it brakes with `acceleration`) while keeping its path.
  bool isStopped = false;

  // Plans a path to `target`. False (and a log line) when the agent is switched off or stands too far from
  // the navmesh, or nothing walkable lies near the target.
  bool SetDestination(Vec3 target);
  void ResetPath();
  // Places the agent at the navmesh point nearest to `position`, dropping its path. False when there is none.
  bool Warp(Vec3 position);

  bool pathPending() const { return pending_; }
  bool hasPath() const { return hasPath_; }
  float remainingDistance() const {
    RefreshCorners();
    return hasPath_ ? remaining_ : 0;
  }
  Vec3 destination() const { return destination_; }
  Vec3 velocity() const { return velocity_; }
  // The agent's position on the walkable surface (the object sits baseOffset above it).
  Vec3 nextPosition() const { return position_; }
  bool isOnNavMesh() const { return onNavMesh_; }
  // The corner the agent is currently heading for.
  Vec3 steeringTarget() const {
    RefreshCorners();
    return corners_.empty() ? position_ : corners_.front();
  }
  // The corners still ahead, nearest first, ending at the destination (up to 32 of them).
  std::span<const Vec3> corners() const {
    RefreshCorners();
    return corners_.view();
  }
  // How many paths the agent has searched for from scratch since it was made. Between those searches it walks
  // its corridor: a destination nudged a little only moves the corridor's end.
  uint64_t planCount() const { return plans_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  struct Detour;

  void Step(NavMesh* mesh, float dt);
  void OnNavMeshReplaced();
  bool TryPlace(NavMesh* mesh, Vec3 surfacePoint);
  bool EnsurePlaced(NavMesh* mesh);
  Vec3 ObjectSurfacePoint() const;
  Vec3 PlacementPoint() const;
  bool Plan(NavMesh* mesh, Vec3 target);
  bool FollowMovingTarget(Vec3 from, Vec3 target);
  // The corners and the remaining distance are worked out along the corridor when next needed after the path
  // changes; in between, the agent walks from corner to corner and only counts down what is left.
  void UpdateCorners() const;
  void RefreshCorners() const {
    if (cornersDirty_ && hasPath_) UpdateCorners();
  }
  void PassCorner();
  // The line from the agent to its first corner, seen from above: worked out once a frame, for the velocity and the
  // walk along it.
  struct Leg {
    Vec3 to{0};
    float length = 0;
    Vec3 direction{0};  // to / length
  };
  Vec3 DesiredVelocity(Leg& leg) const;
  // Walks `delta` along the corners (round the one it reaches, on towards the next); the length walked.
  // `first`, when given, is the leg to the first corner as it stands.
  float Walk(Vec3 delta, bool steering, const Leg* first);
  // Moves the corridor's position towards `wanted` over the surface; false when the surface held it back.
  bool MoveOnSurface(Vec3 wanted);
  // Tells the corridor where the agent is, after steps that did not need it.
  void CatchUpCorridor() const;
  // After the corridor changed: the outline kept holds only while the corridor starts on the same polygon.
  void CorridorChanged() const;
  void Turn(float dt);
  void WriteTransform();
  void Arrive();
  void DropPath();
  NavMesh* CurrentMesh();

  // What a step reads every frame comes first, together, then the corners it walks towards; what only planning
  // reads comes after them.
  bool onNavMesh_ = false;
  bool pending_ = false;
  bool hasPath_ = false;
  mutable bool cornersDirty_ = false;
  mutable bool headingForEnd_ = false;    // the first corner is the destination itself
  mutable bool cornersReachEnd_ = false;  // the last corner is the destination (there were no more than fit)
  // The agent has walked on within the corridor's first polygon since the corridor last heard where it is.
  mutable bool behind_ = false;
  // outline_ holds the corridor's first polygon (whatever may change that polygon checks it again).
  mutable bool outlineFresh_ = false;
  uint32_t ownChanges_ = 0;  // the transform's change count right after the agent last wrote it
  float currentSpeed_ = 0;
  float sinceFullPlan_ = 0;
  mutable float remaining_ = 0;
  mutable float beyondFirst_ = 0;  // the length of the path from the first corner on
  Vec3 position_{0};
  Vec3 velocity_{0};
  Vec3 written_{0};              // where the agent last put its object, to notice moves by hand
  NavMesh* placedOn_ = nullptr;  // the navmesh the corridor's polygons belong to; null when not placed
  // The outline of the polygon the agent stands on, for the steps that stay over it (while outlineFresh_).
  NavMesh::Outline outline_;
  // The corners still ahead, nearest first, kept in the agent itself (a step reads the first every frame).
  static constexpr int kMaxCorners = 32;
  struct Corners {
    std::array<Vec3, kMaxCorners> points;
    int first = 0, end = 0;  // the corners ahead are points[first, end)
    bool empty() const { return first == end; }
    size_t size() const { return static_cast<size_t>(end - first); }
    Vec3& front() { return points[static_cast<size_t>(first)]; }
    Vec3& back() { return points[static_cast<size_t>(end - 1)]; }
    Vec3& operator[](size_t i) { return points[static_cast<size_t>(first) + i]; }
    void clear() { first = end = 0; }
    void push_back(Vec3 corner) { points[static_cast<size_t>(end++)] = corner; }  // up to kMaxCorners after clear
    void pop_front() { ++first; }
    std::span<const Vec3> view() const { return {points.data() + first, size()}; }
  };
  mutable Corners corners_;

  std::unique_ptr<Detour> detour_;  // the path corridor
  NavMeshSystem* system_ = nullptr;
  bool warnedOffMesh_ = false;
  // The heading the object was last turned to, and whether it had got there: an agent walking straight on
  // does not work out its turn again.
  bool faced_ = false;
  Vec3 facing_{0};
  // How far the destination has moved since the corners were worked out (a chase nudges only the last one).
  mutable float targetDrift_ = 0;
  uint64_t plans_ = 0;
  Vec3 destination_{0};
};

}  // namespace engine
