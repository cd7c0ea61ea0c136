#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 32;
constexpr float kPlaceExtents[3] = {2, 4, 2};
constexpr float kTargetExtents[3] = {1, 2, 1};
constexpr float kFarTargetExtents[3] = {8, 8, 8};
// Closer than this to the end of the path counts as there, whatever the stopping distance.
constexpr float kArriveDistance = 0.05f;
// The slowest an agent creeps while braking, so that it always reaches the end.
constexpr float kMinApproachSpeed = 0.2f;
// A destination that moves a little each frame (a chase) bends the current path instead of planning a new
// one; a full plan still happens this often so the bent path never strays far from the shortest one.
constexpr float kFullPlanSeconds = 0.5f;
constexpr float kFollowReach = 1.0f;
constexpr float kHandMoveTolerance = 1e-3f;

float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

struct NavMeshAgent::Detour {
  dtPathCorridor corridor;
  NavMesh* mesh = nullptr;  // the navmesh the corridor's polygons belong to; null when not placed
  Detour() { corridor.init(kMaxPathPolys); }
};

NavMeshAgent::NavMeshAgent() : detour_(std::make_unique<Detour>()) {}

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Unregister(*this);
}

NavMesh* NavMeshAgent::CurrentMesh() { return system_ ? system_->navMesh() : nullptr; }

Vec3 NavMeshAgent::ObjectSurfacePoint() const { return transform().position() - math::kUp * baseOffset; }

// An agent that moves its object stands where the object is; one that does not keeps its own position.
Vec3 NavMeshAgent::PlacementPoint() const { return updatePosition ? ObjectSurfacePoint() : position_; }

void NavMeshAgent::OnEnable() {
  system_ = &world().GetSystem<NavMeshSystem>();
  system_->Register(*this);
  onNavMesh_ = false;
  warnedOffMesh_ = false;
  // Switched on, an agent starts afresh: a hold put on it before it was switched off does not outlive it.
  isStopped = false;
  position_ = ObjectSurfacePoint();
  TryPlace(CurrentMesh(), position_);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
  DropPath();
  velocity_ = Vec3(0);
  currentSpeed_ = 0;
  onNavMesh_ = false;
  detour_->mesh = nullptr;
}

void NavMeshAgent::OnNavMeshReplaced() {
  if (hasPath_) pending_ = true;  // planned again once the agent stands on the new navmesh
  hasPath_ = false;
  corners_.clear();
  onNavMesh_ = false;
  detour_->mesh = nullptr;
}

bool NavMeshAgent::TryPlace(NavMesh* mesh, Vec3 surfacePoint) {
  if (!mesh) return false;
  dtPolyRef ref = 0;
  Vec3 nearest;
  mesh->query()->findNearestPoly(&surfacePoint.x, kPlaceExtents, &mesh->filter(), &ref, &nearest.x);
  if (!ref) {
    if (!warnedOffMesh_) Log::Warn("NavMeshAgent on '{}' is too far from the navmesh", gameObject().name());
    warnedOffMesh_ = true;
    return false;
  }
  detour_->corridor.reset(ref, &nearest.x);
  detour_->mesh = mesh;
  position_ = nearest;
  onNavMesh_ = true;
  warnedOffMesh_ = false;
  hasPath_ = false;
  corners_.clear();
  WriteTransform();
  return true;
}

bool NavMeshAgent::EnsurePlaced(NavMesh* mesh) {
  if (onNavMesh_ && detour_->mesh == mesh) return true;
  return TryPlace(mesh, PlacementPoint());
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!isActiveAndEnabled()) {
    Log::Warn("NavMeshAgent on '{}': SetDestination on an agent that is switched off", gameObject().name());
    return false;
  }
  destination_ = target;
  NavMesh* mesh = CurrentMesh();
  if (!mesh) {
    // Nothing baked yet: the path is planned once there is a navmesh to stand on.
    pending_ = true;
    hasPath_ = false;
    return true;
  }
  if (!EnsurePlaced(mesh)) {
    pending_ = false;
    return false;
  }
  if (hasPath_ && sinceFullPlan_ < kFullPlanSeconds && FollowMovingTarget(target)) return true;
  return Plan(mesh, target);
}

bool NavMeshAgent::Plan(NavMesh* mesh, Vec3 target) {
  pending_ = false;
  dtNavMeshQuery* query = mesh->query();
  const dtQueryFilter* filter = &mesh->filter();
  dtPolyRef endRef = 0;
  Vec3 end;
  query->findNearestPoly(&target.x, kTargetExtents, filter, &endRef, &end.x);
  if (!endRef) query->findNearestPoly(&target.x, kFarTargetExtents, filter, &endRef, &end.x);
  if (!endRef) {
    Log::Warn("NavMeshAgent on '{}': nothing walkable near ({}, {}, {})", gameObject().name(), target.x, target.y,
              target.z);
    DropPath();
    return false;
  }
  dtPathCorridor& corridor = detour_->corridor;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  query->findPath(corridor.getFirstPoly(), endRef, &position_.x, &end.x, filter, path, &count, kMaxPathPolys);
  if (count == 0) {
    DropPath();
    return false;
  }
  // Unreachable: walk to the reachable point nearest to the target.
  if (path[count - 1] != endRef) query->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  corridor.setCorridor(&end.x, path, count);
  destination_ = end;
  hasPath_ = true;
  sinceFullPlan_ = 0;
  UpdateCorners();
  return true;
}

bool NavMeshAgent::FollowMovingTarget(Vec3 target) {
  if (Flat(target - destination_) > kFollowReach) return false;
  dtPathCorridor& corridor = detour_->corridor;
  NavMesh* mesh = detour_->mesh;
  if (!corridor.moveTargetPosition(&target.x, mesh->query(), &mesh->filter())) return false;
  Vec3 reached(corridor.getTarget()[0], corridor.getTarget()[1], corridor.getTarget()[2]);
  // The target slid along the surface; if a wall held it back, plan properly instead.
  if (Flat(reached - target) > 0.1f) return false;
  // Sliding keeps the height it was given: put the end on the surface, or an agent standing right over a mark
  // given at floor level would never come within a small stopping distance of it.
  float surface = reached.y;
  if (dtStatusSucceed(mesh->query()->getPolyHeight(corridor.getLastPoly(), &reached.x, &surface))) {
    reached.y = surface;
    corridor.moveTargetPosition(&reached.x, mesh->query(), &mesh->filter());
  }
  destination_ = reached;
  cornersDirty_ = true;
  return true;
}

void NavMeshAgent::UpdateCorners() const {
  NavMesh* mesh = detour_->mesh;
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const int n = detour_->corridor.findCorners(verts, flags, polys, kMaxCorners, mesh->query(), &mesh->filter());
  corners_.clear();
  float length = 0;
  Vec3 from = position_;
  for (int i = 0; i < n; ++i) {
    const Vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    length += math::Distance(from, c);
    corners_.push_back(c);
    from = c;
  }
  headingForEnd_ = n == 0 || (flags[0] & DT_STRAIGHTPATH_END) != 0;
  if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) length += math::Distance(from, destination_);
  remaining_ = length;
  cornersDirty_ = false;
}

void NavMeshAgent::ResetPath() { DropPath(); }

void NavMeshAgent::DropPath() {
  hasPath_ = false;
  pending_ = false;
  remaining_ = 0;
  corners_.clear();
  if (detour_->mesh) detour_->corridor.reset(detour_->corridor.getFirstPoly(), &position_.x);
}

void NavMeshAgent::Arrive() {
  DropPath();
  if (autoBraking) {
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
  }
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!isActiveAndEnabled()) return false;
  DropPath();
  velocity_ = Vec3(0);
  currentSpeed_ = 0;
  onNavMesh_ = false;
  return TryPlace(CurrentMesh(), position - math::kUp * baseOffset);
}

Vec3 NavMeshAgent::DesiredVelocity() const {
  if (!hasPath_ || isStopped || corners_.empty()) return Vec3(0);
  Vec3 to = corners_.front() - position_;
  to.y = 0;
  const float d = glm::length(to);
  if (d < 1e-5f) return Vec3(0);
  float s = speed;
  if (autoBraking) {
    const float left = std::max(remaining_ - stoppingDistance, 0.0f);
    s = std::min(s, std::max(std::sqrt(2 * acceleration * left), kMinApproachSpeed));
  }
  return to / d * s;
}

void NavMeshAgent::Move(Vec3 delta) {
  // Never step past the end of the path.
  if (hasPath_ && headingForEnd_ && !corners_.empty()) {
    const float toEnd = Flat(corners_.front() - position_);
    const float step = Flat(delta);
    if (step > toEnd && step > 0) delta *= toEnd / step;
  }
  NavMesh* mesh = detour_->mesh;
  dtPathCorridor& corridor = detour_->corridor;
  const Vec3 wanted = position_ + delta;
  corridor.movePosition(&wanted.x, mesh->query(), &mesh->filter());
  Vec3 p(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
  float h = p.y;
  if (dtStatusSucceed(mesh->query()->getPolyHeight(corridor.getFirstPoly(), &p.x, &h))) p.y = h;
  position_ = p;
}

void NavMeshAgent::Turn(float dt) {
  if (!updateRotation) return;
  const Vec3 flat(velocity_.x, 0, velocity_.z);
  if (glm::length(flat) < 0.05f) return;
  const Quat target = math::LookRotation(glm::normalize(flat));
  transform().SetRotation(math::RotateTowards(transform().rotation(), target, angularSpeed * dt));
}

void NavMeshAgent::WriteTransform() {
  if (!updatePosition) return;
  transform().SetPosition(position_ + math::kUp * baseOffset);
  written_ = transform().position();
}

void NavMeshAgent::Step(NavMesh* mesh, float dt) {
  if (!mesh) return;  // waiting for a bake
  if (!onNavMesh_ || detour_->mesh != mesh) {
    if (!TryPlace(mesh, PlacementPoint())) return;
  } else if (updatePosition && math::Distance(transform().position(), written_) > kHandMoveTolerance) {
    // Moved by hand: stand where it was put and, if it was walking somewhere, go on from there.
    const bool walking = hasPath_;
    if (!TryPlace(mesh, ObjectSurfacePoint())) return;
    pending_ = pending_ || walking;
  }
  if (pending_) Plan(mesh, destination_);
  sinceFullPlan_ += dt;
  if (dt <= 0) return;

  RefreshCorners();
  const Vec3 desired = DesiredVelocity();
  const float wantedSpeed = glm::length(desired);
  currentSpeed_ = math::MoveTowards(currentSpeed_, wantedSpeed, acceleration * dt);
  if (wantedSpeed > 0) {
    velocity_ = desired / wantedSpeed * currentSpeed_;
  } else {
    const float v = glm::length(velocity_);
    velocity_ = v > 1e-5f ? velocity_ / v * currentSpeed_ : Vec3(0);
  }
  if (currentSpeed_ > 0) {
    const Vec3 before = position_;
    Move(velocity_ * dt);
    // What the surface allowed is the real velocity (a wall stops the agent instead of pushing it along).
    Vec3 moved = position_ - before;
    moved.y = 0;
    velocity_ = moved / dt;
    currentSpeed_ = std::min(currentSpeed_, glm::length(velocity_));
  }
  if (hasPath_) {
    // On the last straight the rest of the path is the line to its end; otherwise a corner may have been
    // passed, so the corners are worked out again.
    if (headingForEnd_ && corners_.size() == 1) {
      remaining_ = math::Distance(position_, corners_.front());
    } else {
      UpdateCorners();
    }
    if (remaining_ <= std::max(stoppingDistance, kArriveDistance)) Arrive();
  }
  Turn(dt);
  WriteTransform();
}

}  // namespace engine
