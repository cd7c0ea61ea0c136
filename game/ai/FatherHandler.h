#pragma once

// The scene supplies: `State` (a Label above his head), `punishmentHandler`, `agent` (the NavMeshAgent on his
// object), `agentAnimator` (controller "Father"), `myNavMove` (a WaypointPathFollower driving that agent), the
// seven waypoint paths (objects whose children are the waypoints), `playerTransform` (the child's object),
// `waterCan`, `pizzaBoy` and `wallet` (objects he shows and hides), and `tv` (what he faces when he sits down).
// His FieldOfView sits on his own object or a child of it (the dogs look for it there).

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPathFollower.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

class FieldOfView;
class PunishmentHandler;

// The Father: watches TV, sets off on an errand every minute of game time (talking to the Mother or watering
// the plants), fetches the pizza when the HUD's countdown ends, chases the child his view cone sees and
// catches within `catchDistance`.
//
// The errands and the walk back after a chase are tasks (their waits are real time: one-second polls of the
// path follower and fixed delays); the scheduler and the TV loop are routines on game time. They coordinate
// through isDoingSomething, isCancelled, isFollowingPlayer and hasCaughtPlayer. All of them are his own member
// coroutines, so when his scene goes away they are dropped without running again.
class FatherHandler : public Singleton<FatherHandler> {
  SNEAK_COMPONENT(FatherHandler)
 public:
  enum class FatherState : int32_t { walking = 0, idle = 1, yelling = 2, wateringPlants = 3, running = 4, watchTV = 5 };

  bool isGoingforPizza = false;
  engine::Ref<engine::Label> State;
  // Shown over the head while a chase runs (and through the catch): the "!", a line saying who is coming,
  // and the alert sound, which its AudioSource plays each time it is shown. The status line rests meanwhile.
  engine::Ref<engine::SceneObject> alertMark;
  engine::Ref<PunishmentHandler> punishmentHandler;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> agentAnimator;
  engine::Ref<engine::WaypointPathFollower> myNavMove;
  engine::Ref<engine::SceneObject> tvToPlantsPath;
  engine::Ref<engine::SceneObject> waterPlantsPath;
  engine::Ref<engine::SceneObject> plantsToTVPath;
  engine::Ref<engine::SceneObject> tvToPizzaPath;
  engine::Ref<engine::SceneObject> pizzaToTVPath;
  engine::Ref<engine::SceneObject> tvToWifePath;
  engine::Ref<engine::SceneObject> wifeToTVPath;
  engine::Ref<engine::SceneObject> currentTarget;
  bool isDoingSomething = false;
  bool isCancelled = false;
  bool isFollowingPlayer = false;
  bool hasCaughtPlayer = false;
  engine::Ref<engine::SceneObject> playerTransform;
  float catchDistance = 2;
  float animationPlayInterval = 5;
  float animationTimer = 5;
  engine::Ref<engine::SceneObject> waterCan;
  engine::Ref<engine::SceneObject> pizzaBoy;
  engine::Ref<engine::SceneObject> wallet;
  engine::Ref<engine::SceneObject> tv;
  engine::Vec3 originalPosition{0, 0, 0};
  // The HUD's cue that he is getting up for an errand (a line of its own, apart from the game's message line):
  // shown for kCueSeconds as he sets off.
  engine::Ref<engine::SceneObject> errandCue;
  engine::Ref<engine::ui::Text> errandCueText;
  static constexpr float kCueSeconds = 4.0f;

  static constexpr float kWalkSpeed = 1.0f;
  static constexpr float kRunSpeed = 3.5f;
  static constexpr float kMaxTVPose = 0.64f;
  static constexpr double kYellAtWifeMs = 6000;
  static constexpr double kPizzaTalkMs = 5000;
  static constexpr float kErrandEverySeconds = 60;

  void Start() override;
  void Update() override;  // the chase step

  void WatchTV();
  void WaterPlants();
  void TalkToWife();
  void GetPizza();
  void GoForPlayer(FieldOfView* fieldOfView);
  void DontGoForPlayerAndGoToOrignalPosition(FieldOfView* fieldOfView);
  void CatchPlayer();
  void LeaveEverything(bool noAnim);
  void SetAnimationState(FatherState fatherState);
  // The errand scheduler; Start runs it once.
  engine::Routine RandomTask();

 private:
  void PlayRandomTVAnimation();
  void StopTVLoop();
  void ShowAlert(bool shown);
  void SetStatus(const char* text);
  void Show(const engine::Ref<engine::SceneObject>& object, bool shown);
  void Announce(const char* text);
  void HideCue();
  bool PunishmentBegun() const;
  // Takes the errand claim; the number is the errand's own until another errand or LeaveEverything takes it.
  uint32_t ClaimErrand() { return ++errandClaim_; }
  // The errand that took `claim` may go on: nobody left it and no other errand took over.
  bool Holds(uint32_t claim) const { return !isCancelled && claim == errandClaim_ && !hasCaughtPlayer; }

  engine::Routine TVLoop();
  engine::Task<> WalkLeg(engine::SceneObject* path, FatherState state);
  engine::Task<> WaterPlantsAsync();
  engine::Task<> TalkToWifeAsync();
  engine::Task<> GetPizzaAsync();
  engine::Task<> GoBackAsync(FieldOfView* fieldOfView);

  engine::RoutineId tvLoop_;
  // Bumped by every errand that starts and by every LeaveEverything that drops one. An errand remembers the
  // number it started with: once it changed, the errand only tidies up after itself and ends. So a left errand
  // stays left even if the walk back from a chase clears isCancelled before it wakes, and an errand the pizza
  // took over neither walks him away from the door nor sits him down at the TV.
  uint32_t errandClaim_ = 0;
  // Counts chases, so that the walk back from an earlier chase does not sit him down in the middle of a new one.
  uint32_t chaseCount_ = 0;
  // The pizza is paid for: the wallet shows when he next sits down at the TV.
  bool walletDue_ = false;
};
