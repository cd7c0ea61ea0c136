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
constexpr float kPlaceExtents[3] = {2, 4, 2};
constexpr Vec3 kTargetExtents{1, 2, 1};
constexpr Vec3 kFarTargetExtents{8, 8, 8};
// Closer than this to the end of the path counts as there, whatever the stopping distance.
constexpr float kArriveDistance = 0.05f;
// The slowest an agent creeps while braking, so that it always reaches the end.
constexpr float kMinApproachSpeed = 0.2f;
// A destination that moves a little each frame (a chase) bends the current path instead of planning a new
// one; a full plan still happens this often so the bent path never strays far from the shortest one.
constexpr float kFullPlanSeconds = 0.5f;
// A destination moved further than this, or than this share of the way still to go, is searched for afresh.
constexpr float kFollowReach = 1.0f;
constexpr float kFollowShare = 0.25f;
constexpr float kHandMoveTolerance = 1e-3f;
// A chase nudges the end of the path this far in all before the corners are worked out again from scratch.
constexpr float kCornerSlack = 0.5f;
// A step that the surface moved further than this from where it was aimed left the line to the corner.
constexpr float kOffCourse = 1e-3f;
// Headings closer than this (the cosine of about a tenth of a degree) count as the same.
constexpr float kSameHeading = 0.999998f;

float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

struct NavMeshAgent::Detour {
  dtPathCorridor corridor;
  Detour() { corridor.init(kMaxPathPolys); }
};

void NavMeshAgent::CatchUpCorridor() const {
  if (!behind_ || !placedOn_) return;
  behind_ = false;
  detour_->corridor.movePosition(&position_.x, placedOn_->query(), &placedOn_->filter());
  CorridorChanged();
}

void NavMeshAgent::CorridorChanged() const {
  if (outline_.polygon != detour_->corridor.getFirstPoly()) outlineFresh_ = false;
}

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
  placedOn_ = nullptr;
}

void NavMeshAgent::OnNavMeshReplaced() {
  if (hasPath_) pending_ = true;  // planned again once the agent stands on the new navmesh
  hasPath_ = false;
  corners_.clear();
  onNavMesh_ = false;
  placedOn_ = nullptr;
  outlineFresh_ = false;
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
  behind_ = false;
  placedOn_ = mesh;
  outlineFresh_ = false;
  position_ = nearest;
  onNavMesh_ = true;
  warnedOffMesh_ = false;
  hasPath_ = false;
  corners_.clear();
  WriteTransform();
  return true;
}

bool NavMeshAgent::EnsurePlaced(NavMesh* mesh) {
  if (onNavMesh_ && placedOn_ == mesh) return true;
  return TryPlace(mesh, PlacementPoint());
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!isActiveAndEnabled()) {
    Log::Warn("NavMeshAgent on '{}': SetDestination on an agent that is switched off", gameObject().name());
    return false;
  }
  const Vec3 previous = destination_;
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
  if (hasPath_ && sinceFullPlan_ < kFullPlanSeconds && FollowMovingTarget(previous, target)) return true;
  return Plan(mesh, target);
}

bool NavMeshAgent::Plan(NavMesh* mesh, Vec3 target) {
  pending_ = false;
  dtNavMeshQuery* query = mesh->query();
  Vec3 end;
  auto endRef = static_cast<dtPolyRef>(mesh->NearestPolygon(target, kTargetExtents, end));
  if (!endRef) endRef = static_cast<dtPolyRef>(mesh->NearestPolygon(target, kFarTargetExtents, end));
  if (!endRef) {
    Log::Warn("NavMeshAgent on '{}': nothing walkable near ({}, {}, {})", gameObject().name(), target.x, target.y,
              target.z);
    DropPath();
    return false;
  }
  dtPathCorridor& corridor = detour_->corridor;
  dtPolyRef path[kMaxPathPolys];
  ++plans_;
  const int count = mesh->FindPath(corridor.getFirstPoly(), endRef, position_, end, path, kMaxPathPolys);
  if (count == 0) {
    DropPath();
    return false;
  }
  // Unreachable: walk to the reachable point nearest to the target.
  if (path[count - 1] != endRef) query->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  corridor.setCorridor(&end.x, path, count);
  CorridorChanged();
  destination_ = end;
  hasPath_ = true;
  sinceFullPlan_ = 0;
  UpdateCorners();
  return true;
}

bool NavMeshAgent::FollowMovingTarget(Vec3 from, Vec3 target) {
  // The farther away the destination, the less a move of it changes the shape of the way there.
  if (Flat(target - from) > std::max(kFollowReach, kFollowShare * remaining_)) return false;
  dtPathCorridor& corridor = detour_->corridor;
  NavMesh* mesh = placedOn_;
  if (!mesh->MoveCorridorTarget(corridor, target)) return false;
  CorridorChanged();
  Vec3 reached(corridor.getTarget()[0], corridor.getTarget()[1], corridor.getTarget()[2]);
  // The target slid along the surface; if a wall held it back, plan properly instead.
  if (Flat(reached - target) > 0.1f) return false;
  // Sliding keeps the height it was given: put the end on the surface, or an agent standing right over a mark
  // given at floor level would never come within a small stopping distance of it.
  float surface = reached.y;
  // (Detour's height over the polygon, which a level polygon answers without a search of its detail.)
  if (mesh->HeightOver(corridor.getLastPoly(), reached, surface)) {
    reached.y = surface;
    mesh->PlaceCorridorTarget(corridor, reached);
    CorridorChanged();
  }
  const float moved = math::Distance(reached, from);
  destination_ = reached;
  if (!cornersDirty_ && cornersReachEnd_ && !corners_.empty() && targetDrift_ + moved <= kCornerSlack) {
    // The end moved a little: the last corner moves with it and the rest of the corners stand. Should the
    // last straight now clip a wall, the agent finds out when the surface holds it back, and works the
    // corners out again then.
    Vec3& last = corners_.back();
    if (corners_.size() > 1) {
      const Vec3 before = corners_[corners_.size() - 2];
      beyondFirst_ = std::max(0.0f, beyondFirst_ + math::Distance(before, reached) - math::Distance(before, last));
    }
    last = reached;
    targetDrift_ += moved;
    remaining_ = math::Distance(position_, corners_.front()) + beyondFirst_;
  } else {
    cornersDirty_ = true;
  }
  return true;
}

void NavMeshAgent::UpdateCorners() const {
  NavMesh* mesh = placedOn_;
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const dtPathCorridor& corridor = detour_->corridor;
  // An agent behind its corridor stands over the corridor's first polygon, so catching the corridor up would only
  // copy the agent's position into it and leave the polygons as they are: the corners are worked out from the
  // agent's position, and the corridor hears of it when the agent next leaves the polygon.
  const float* pos = behind_ ? &position_.x : corridor.getPos();
  const float* target = corridor.getTarget();
  const int n = mesh->FindCorners({pos[0], pos[1], pos[2]}, {target[0], target[1], target[2]}, corridor.getPath(),
                                  corridor.getPathCount(), verts, flags, polys, kMaxCorners);
  corners_.clear();
  float beyond = 0;
  for (int i = 0; i < n; ++i) {
    const Vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    if (i > 0) beyond += math::Distance(corners_.back(), c);
    corners_.push_back(c);
  }
  cornersReachEnd_ = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
  headingForEnd_ = n == 0 || (flags[0] & DT_STRAIGHTPATH_END) != 0;
  if (n == kMaxCorners && !cornersReachEnd_) beyond += math::Distance(corners_.back(), destination_);
  beyondFirst_ = beyond;
  remaining_ = n == 0 ? 0 : math::Distance(position_, corners_.front()) + beyond;
  cornersDirty_ = false;
  targetDrift_ = 0;
}

void NavMeshAgent::PassCorner() {
  if (corners_.size() > 1) beyondFirst_ = std::max(0.0f, beyondFirst_ - math::Distance(corners_[0], corners_[1]));
  corners_.pop_front();
  headingForEnd_ = corners_.size() == 1 && cornersReachEnd_;
}

void NavMeshAgent::ResetPath() { DropPath(); }

void NavMeshAgent::DropPath() {
  hasPath_ = false;
  pending_ = false;
  remaining_ = 0;
  corners_.clear();
  if (placedOn_) {
    detour_->corridor.reset(detour_->corridor.getFirstPoly(), &position_.x);
    CorridorChanged();
  }
  behind_ = false;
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

Vec3 NavMeshAgent::DesiredVelocity(Leg& leg) const {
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
  leg = {to, d, to / d};
  return leg.direction * s;
}

bool NavMeshAgent::MoveOnSurface(Vec3 wanted) {
  NavMesh* mesh = placedOn_;
  // A step that stays over the polygon the agent stands on needs no search over the surface, and the corridor
  // is the same: it hears where the agent is when it next needs to know.
  float height = position_.y;
  if (!outlineFresh_) {
    mesh->GetOutline(detour_->corridor.getFirstPoly(), outline_);
    outlineFresh_ = true;
  }
  if (mesh->HeightOver(outline_, wanted, height)) {
    position_ = Vec3(wanted.x, height, wanted.z);
    behind_ = true;
    return true;
  }
  CatchUpCorridor();
  // The corridor keeps the position on top of the surface as it moves it.
  dtPathCorridor& corridor = detour_->corridor;
  corridor.movePosition(&wanted.x, mesh->query(), &mesh->filter());
  CorridorChanged();
  position_ = Vec3(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
  return Flat(position_ - wanted) <= kOffCourse;
}

float NavMeshAgent::Walk(Vec3 delta, bool steering, const Leg* first) {
  float left = Flat(delta);
  if (left <= 0) return 0;
  const Vec3 start = position_;
  if (!steering || !hasPath_ || cornersDirty_ || corners_.empty()) {
    // Coasting (braking while held, or without a path): straight on, never past the end of the path.
    if (hasPath_ && headingForEnd_ && !corners_.empty()) {
      const float toEnd = Flat(corners_.front() - position_);
      if (left > toEnd) delta *= toEnd / left;
    }
    MoveOnSurface(position_ + delta);
    if (hasPath_) cornersDirty_ = true;  // off the line the corners were worked out for
    return Flat(position_ - start);
  }
  // Steering: the step heads for the first corner. Reaching it, the agent rounds it and walks the rest of the
  // step towards the next; it never steps past the end.
  float walked = 0;
  while (left > 1e-6f) {
    const Vec3 corner = corners_.front();
    Leg leg;
    const bool known = first != nullptr;
    if (known) {
      leg = *first;  // the same sums on the same numbers, done already
      first = nullptr;
    } else {
      leg.to = corner - position_;
      leg.to.y = 0;
      leg.length = glm::length(leg.to);
    }
    const float d = leg.length;
    const bool last = corners_.size() == 1;
    if (left < d || (last && headingForEnd_)) {
      const float s = std::min(left, d);
      const Vec3 from = position_;
      if (s > 0 && !MoveOnSurface(from + (known ? leg.direction : leg.to / d) * s)) cornersDirty_ = true;
      return walked + Flat(position_ - from);
    }
    if (d > 1e-5f) {
      const Vec3 from = position_;
      if (!MoveOnSurface(corner)) {
        cornersDirty_ = true;
        return walked + Flat(position_ - from);
      }
    }
    walked += d;
    left -= d;
    if (last) {
      cornersDirty_ = true;  // the corners worked out end here, short of the destination: work out more
      break;
    }
    PassCorner();
  }
  return walked;
}

void NavMeshAgent::Turn(float dt) {
  if (!updateRotation) return;
  const Vec3 flat(velocity_.x, 0, velocity_.z);
  const float length = glm::length(flat);
  if (length < 0.05f) return;
  const Vec3 heading = flat / length;
  Transform& t = transform();
  // Walking straight on, already facing that way, and nobody else has turned the object since: nothing to turn.
  if (faced_ && glm::dot(heading, facing_) > kSameHeading && t.changeCount() == ownChanges_) return;
  const Quat target = math::LookRotation(heading);
  const Quat turned = math::RotateTowards(t.rotation(), target, angularSpeed * dt);
  t.SetRotation(turned);
  facing_ = heading;
  faced_ = turned == target;
}

void NavMeshAgent::WriteTransform() {
  if (!updatePosition) return;
  Transform& t = transform();
  t.SetPosition(position_ + math::kUp * baseOffset);
  written_ = t.position();
  // Read back, the transform counts the next change made to it: until then nobody has moved or turned it.
  ownChanges_ = t.changeCount();
}

void NavMeshAgent::Step(NavMesh* mesh, float dt) {
  if (!mesh) return;  // waiting for a bake
  if (!onNavMesh_ || placedOn_ != mesh) {
    if (!TryPlace(mesh, PlacementPoint())) return;
  } else if (updatePosition && transform().changeCount() != ownChanges_ &&
             math::Distance(transform().position(), written_) > kHandMoveTolerance) {
    // Moved by hand: stand where it was put and, if it was walking somewhere, go on from there.
    const bool walking = hasPath_;
    if (!TryPlace(mesh, ObjectSurfacePoint())) return;
    pending_ = pending_ || walking;
  }
  if (pending_) Plan(mesh, destination_);
  sinceFullPlan_ += dt;
  if (dt <= 0) return;

  RefreshCorners();
  Leg leg;
  const Vec3 desired = DesiredVelocity(leg);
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
    // Steering, the velocity was worked out along the leg to the first corner.
    const float walked = Walk(velocity_ * dt, wantedSpeed > 0, wantedSpeed > 0 ? &leg : nullptr);
    // What the surface allowed is the real velocity (a wall stops the agent instead of pushing it along).
    Vec3 moved = position_ - before;
    moved.y = 0;
    velocity_ = moved / dt;
    currentSpeed_ = std::min(currentSpeed_, walked / dt);
  }
  if (hasPath_) {
    // Walking from corner to corner, what is left is the line to the next corner and the path beyond it; a
    // path that changed, or a step the surface held back, has its corners worked out again.
    if (cornersDirty_) {
      UpdateCorners();
    } else {
      remaining_ = corners_.empty() ? 0 : math::Distance(position_, corners_.front()) + beyondFirst_;
    }
    if (remaining_ <= std::max(stoppingDistance, kArriveDistance)) Arrive();
  }
  Turn(dt);
  WriteTransform();
}

}  // namespace engine
