#pragma once

// The scene supplies: `State` (a Label above her head), `punishmentHandler`, `playerTransform` (the child's
// object), `agent` (the NavMeshAgent on her object), `agentAnimator` (controller "Mother"), `myNavMove` (a
// WaypointPathFollower driving that agent) and the six waypoint paths (objects whose children are the
// waypoints). Her FieldOfView (isMother set) reports to her.

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPathFollower.h"
#include "engine/render/Label.h"
#include "game/core/Singleton.h"

class FieldOfView;
class PunishmentHandler;

// The Mother: washes dishes at the sink until the doorbell or the Father's recorded call sends her away, sees
// the child with her own view cone, chases, catches within `catchDistance` or gives up and goes back to the
// sink. Every completed errand advances doorBellCount; the bell errand after nine of them takes her outside,
// where she yells, and starts the count again.
//
// Her errands and the walk back are tasks (real-time waits), member coroutines that are dropped with her
// scene.
class MotherHandler : public Singleton<MotherHandler> {
  SNEAK_COMPONENT(MotherHandler)
 public:
  enum class MotherState : int32_t { washing = 0, walking = 1, running = 2, yelling = 3, idle = 4 };

  engine::Ref<engine::Label> State;
  // Shown over the head while a chase runs (and through the catch): the "!", a line saying who is coming,
  // and the alert sound, which its AudioSource plays each time it is shown. The status line rests meanwhile.
  engine::Ref<engine::SceneObject> alertMark;
  engine::Ref<PunishmentHandler> punishmentHandler;
  engine::Ref<engine::SceneObject> playerTransform;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> agentAnimator;
  engine::Ref<engine::WaypointPathFollower> myNavMove;
  engine::Ref<engine::SceneObject> kitchenToDoorbellPath;
  engine::Ref<engine::SceneObject> doorbellToKitchenPath;
  engine::Ref<engine::SceneObject> kitchenToOutsidePath;
  engine::Ref<engine::SceneObject> outsideToKitchenPath;
  engine::Ref<engine::SceneObject> kitchenToFatherPath;
  engine::Ref<engine::SceneObject> fatherToKitchenPath;
  engine::Ref<engine::SceneObject> currentTarget;
  int doorBellCount = 0;
  bool isDoingSomething = false;
  bool isCancelled = false;
  bool isFollowingPlayer = false;
  bool hasCaughtPlayer = false;
  float catchDistance = 2;
  engine::Vec3 originalPosition{0, 0, 0};

  static constexpr float kWalkSpeed = 1.0f;
  static constexpr float kRunSpeed = 3.5f;
  static constexpr double kAtTheDoorMs = 6000;
  static constexpr double kAnswerFatherMs = 2000;
  static constexpr int kOutsideAfter = 9;

  void Start() override;
  void Update() override;  // the chase step

  void GoToCheckBell();
  void GoToFather();
  void GoForPlayer(FieldOfView* fieldOfView);
  void DontGoForPlayerAndGoToOrignalPosition(FieldOfView* fieldOfView);
  void CatchPlayer();
  void LeaveEverything(bool noAnim);
  void SetAnimationState(MotherState motherState);

 private:
  engine::Task<> WalkLeg(engine::SceneObject* path);
  engine::Task<> GoToCheckBellAsync();
  engine::Task<> GoToFatherAsync();
  engine::Task<> GoBackAsync(FieldOfView* fieldOfView);
  bool Busy() const { return isDoingSomething || isFollowingPlayer || hasCaughtPlayer; }
  bool Holds(uint32_t claim) const { return !isCancelled && claim == errandClaim_ && !hasCaughtPlayer; }
  void FinishErrand(const char* status);
  void FaceTheSink();
  void ShowAlert(bool shown);
  void SetStatus(const char* text);

  // Bumped by every errand that starts and by every LeaveEverything that drops one: a left errand stays left
  // even when the walk back from a chase clears isCancelled before the errand wakes again.
  uint32_t errandClaim_ = 0;
  uint32_t chaseCount_ = 0;
  // Which way she washes: she turns back to it whenever she takes up the dishes again.
  engine::Quat originalRotation_{1, 0, 0, 0};
};
