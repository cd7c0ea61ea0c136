#include "game/ai/FatherHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ai/ChaseFacing.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/PunishmentHandler.h"
#include "game/core/MyUtilities.h"

void FatherHandler::Start() {
  if (agent) originalPosition = agent->transform().position();
  animationTimer = animationPlayInterval;
  WatchTV();
  StartRoutine(RandomTask());
}

// ---- animation ----

void FatherHandler::SetAnimationState(FatherState s) {
  if (engine::Animator* a = agentAnimator.Get()) {
    if (s == FatherState::watchTV) {
      a->SetTrigger("CanWatch");
    } else if (a->GetCurrentStateName(0) == "Watching TV Blend") {
      a->SetTrigger("GoNormal");
    }
    a->SetBool("Run", s == FatherState::running);
    a->SetBool("Walk", s == FatherState::walking || s == FatherState::running);
    a->SetBool("Yelling", s == FatherState::yelling);
    a->SetBool("Watering", s == FatherState::wateringPlants);
    a->SetBool("Idle", s == FatherState::idle);
  }
  if (agent) agent->speed = s == FatherState::running ? kRunSpeed : kWalkSpeed;
}

void FatherHandler::PlayRandomTVAnimation() {
  const float r = engine::Random::Get().Range(0.0f, kMaxTVPose);
  SetAnimationState(FatherState::watchTV);
  if (agentAnimator) agentAnimator->SetFloat("WatchTV", r);
}

void FatherHandler::SetStatus(const char* text) {
  // The debug log follows what the player reads above his head.
  engine::Log::Info("{}", text);
  if (State) State->SetText(text);
}

void FatherHandler::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// ---- the TV ----

// He sits down: one pose now, then one new pose every animationPlayInterval for as long as he stays. Only one
// TV loop runs at a time: sitting down again, an errand or a chase ends the one before, so the poses never
// come faster than the interval and never while he is away from the TV.
void FatherHandler::WatchTV() {
  if (hasCaughtPlayer || isDoingSomething) return;
  engine::Log::Info("WatchTV");
  SetStatus("Father is Watching TV");
  if (tv) {
    engine::Transform& me = agent ? agent->transform() : transform();
    engine::Vec3 toTV = tv->transform().position() - me.position();
    toTV.y = 0;
    if (glm::length(toTV) > 1e-4f) me.SetRotation(engine::math::LookRotation(glm::normalize(toTV)));
  }
  isCancelled = false;
  hasCaughtPlayer = false;
  PlayRandomTVAnimation();
  if (walletDue_) {
    walletDue_ = false;
    Show(wallet, true);
  }
  StopTVLoop();
  animationTimer = animationPlayInterval;
  tvLoop_ = StartRoutine(TVLoop());
}

void FatherHandler::StopTVLoop() {
  if (!tvLoop_.IsNull()) StopRoutine(tvLoop_);
  tvLoop_ = {};
}

engine::Routine FatherHandler::TVLoop() {
  while (true) {
    if (isCancelled) {
      isDoingSomething = false;
      tvLoop_ = {};
      co_return;
    }
    animationTimer -= world().time().deltaTime();
    if (animationTimer <= 0) {
      if (!isDoingSomething) PlayRandomTVAnimation();
      animationTimer = animationPlayInterval;
    }
    co_await engine::NextFrame{};
  }
}

// ---- the errands ----

engine::Routine FatherHandler::RandomTask() {
  while (!hasCaughtPlayer) {
    co_await engine::WaitForSeconds{kErrandEverySeconds};
    if (hasCaughtPlayer) co_return;
    // The errand itself refuses to start while another one runs or while he chases the child.
    if (engine::Random::Get().Range(0, 2) == 1) {
      TalkToWife();
    } else {
      WaterPlants();
    }
  }
}

engine::Task<> FatherHandler::WalkLeg(engine::SceneObject* path, FatherState state) {
  if (myNavMove) myNavMove->SetPath(path);
  SetAnimationState(state);
  currentTarget = path;
  co_await MyUtilities::WaitUntilAsync([this] { return !myNavMove || !myNavMove->isMoving(); });
}

void FatherHandler::TalkToWife() { TalkToWifeAsync(); }
void FatherHandler::WaterPlants() { WaterPlantsAsync(); }
void FatherHandler::GetPizza() { GetPizzaAsync(); }

engine::Task<> FatherHandler::TalkToWifeAsync() {
  if (hasCaughtPlayer || isDoingSomething || isFollowingPlayer) co_return;
  engine::Log::Info("TalkToWife");
  Announce("The Father is getting up: he is going to the kitchen!");
  SetStatus("Father is Going for Wife");
  isDoingSomething = true;
  isCancelled = false;
  StopTVLoop();
  const uint32_t claim = ClaimErrand();

  co_await WalkLeg(tvToWifePath.Get(), FatherState::walking);
  if (!Holds(claim)) co_return;
  SetAnimationState(FatherState::yelling);
  co_await engine::Delay{kYellAtWifeMs};
  if (!Holds(claim)) co_return;
  co_await WalkLeg(wifeToTVPath.Get(), FatherState::walking);
  if (claim != errandClaim_) co_return;  // the pizza took over on the way back
  isDoingSomething = false;
  WatchTV();
}

engine::Task<> FatherHandler::WaterPlantsAsync() {
  if (hasCaughtPlayer || isDoingSomething || isFollowingPlayer) co_return;
  engine::Log::Info("WaterPlants");
  Announce("The Father is getting up to water the plants!");
  SetStatus("Father is watering Plants");
  isDoingSomething = true;
  isCancelled = false;
  StopTVLoop();
  const uint32_t claim = ClaimErrand();

  co_await WalkLeg(tvToPlantsPath.Get(), FatherState::walking);
  if (!Holds(claim)) co_return;
  Show(waterCan, true);
  co_await WalkLeg(waterPlantsPath.Get(), FatherState::wateringPlants);
  Show(waterCan, false);
  if (!Holds(claim)) co_return;
  co_await WalkLeg(plantsToTVPath.Get(), FatherState::walking);
  if (claim != errandClaim_) co_return;
  isDoingSomething = false;
  WatchTV();
}

// The pizza does not wait for a running errand: it takes the errand's claim and he heads for the door at
// once; the errand it interrupted ends quietly the next time it looks. During a chase he keeps chasing and
// fetches the pizza afterwards (isGoingforPizza is set at once, so the countdown does not call again).
engine::Task<> FatherHandler::GetPizzaAsync() {
  // After a catch (his own or the Mother's) the chore is on and the parents are gone: nobody fetches a pizza.
  if (hasCaughtPlayer || PunishmentBegun()) co_return;
  isGoingforPizza = true;
  if (isFollowingPlayer) {
    co_await MyUtilities::WaitUntilAsync([this] { return !isFollowingPlayer || hasCaughtPlayer; });
    if (hasCaughtPlayer) {
      isGoingforPizza = false;
      co_return;
    }
  }
  engine::Log::Info("GetPizza");
  Announce("The Father is getting up: he is going to the front door for the pizza!");
  isDoingSomething = false;
  SetStatus("Father is Going for pizza");
  Show(pizzaBoy, true);
  isDoingSomething = true;
  isCancelled = false;
  StopTVLoop();
  const uint32_t claim = ClaimErrand();

  co_await WalkLeg(tvToPizzaPath.Get(), FatherState::walking);
  if (!Holds(claim)) {
    isGoingforPizza = false;
    Show(pizzaBoy, false);
    co_return;
  }
  SetAnimationState(FatherState::yelling);
  co_await engine::Delay{kPizzaTalkMs};
  Show(pizzaBoy, false);
  if (!Holds(claim)) {
    isGoingforPizza = false;
    co_return;
  }
  // He has paid: the wallet goes on the sofa when he next sits down, even if a chase interrupts the walk back.
  walletDue_ = true;
  co_await WalkLeg(pizzaToTVPath.Get(), FatherState::walking);
  isGoingforPizza = false;
  if (claim != errandClaim_) co_return;
  isDoingSomething = false;
  WatchTV();
}

void FatherHandler::Announce(const char* text) {
  if (errandCueText) errandCueText->SetText(text);
  if (errandCue) errandCue->SetActive(true);
  CancelInvoke("HideCue");
  Invoke("HideCue", kCueSeconds, [this] { HideCue(); });
}

void FatherHandler::HideCue() {
  if (errandCue) errandCue->SetActive(false);
}

bool FatherHandler::PunishmentBegun() const {
  const PunishmentHandler* p = punishmentHandler.Get();
  return p && p->isPunishing();
}

void FatherHandler::LeaveEverything(bool noAnim) {
  engine::Log::Info("LeaveEverything");
  if (!isDoingSomething) return;
  if (agent) agent->ResetPath();
  if (myNavMove) myNavMove->Stop();
  if (!noAnim) SetAnimationState(FatherState::idle);
  currentTarget = nullptr;
  isDoingSomething = false;
  isCancelled = true;
  ++errandClaim_;
}

// ---- the chase ----

void FatherHandler::GoForPlayer(FieldOfView* fieldOfView) {
  if (isFollowingPlayer || hasCaughtPlayer) return;
  engine::Log::Info("GoingForPlayer");
  if (fieldOfView) fieldOfView->radius *= 2;
  LeaveEverything(false);
  StopTVLoop();
  if (agent) {
    agent->SetEnabled(false);
    agent->SetEnabled(true);
  }
  ++chaseCount_;
  isFollowingPlayer = true;
  SetAnimationState(FatherState::running);
  hasCaughtPlayer = false;
  ShowAlert(true);
}

void FatherHandler::Update() {
  if (hasCaughtPlayer || !isFollowingPlayer || !playerTransform || !agent) return;
  const engine::Vec3 child = playerTransform->transform().position();
  agent->SetDestination(child);
  SetAnimationState(FatherState::running);
  FaceTheChildWhenHeCannotGetCloser(*agent, child, world().time().deltaTime());
  if (glm::length(agent->transform().position() - child) <= catchDistance) CatchPlayer();
}

void FatherHandler::CatchPlayer() {
  engine::Log::Info("Player caught by father!");
  if (hasCaughtPlayer) return;
  LeaveEverything(true);
  StopTVLoop();
  hasCaughtPlayer = true;
  SetAnimationState(FatherState::yelling);
  PunishmentHandler::caughtByMother = false;
  if (PunishmentHandler* p = punishmentHandler.Get()) p->StartPunishment();
}

void FatherHandler::DontGoForPlayerAndGoToOrignalPosition(FieldOfView* fieldOfView) { GoBackAsync(fieldOfView); }

engine::Task<> FatherHandler::GoBackAsync(FieldOfView* fieldOfView) {
  // Once he has caught the child nothing undoes it (the cone may still lose the child it sent to the chore).
  if (!isFollowingPlayer || hasCaughtPlayer) co_return;
  engine::Log::Info("DontGoForPlayerAndGoToOrignalPosition");
  if (fieldOfView) fieldOfView->radius /= 2;
  isFollowingPlayer = false;
  hasCaughtPlayer = false;
  ShowAlert(false);
  LeaveEverything(true);
  SetAnimationState(FatherState::walking);
  const uint32_t chase = chaseCount_;
  co_await WalkBackToTheSpot(agent, originalPosition);
  // A new chase, a catch or an errand (the pizza) that began on the way back goes on undisturbed.
  if (chase != chaseCount_ || hasCaughtPlayer || isDoingSomething) co_return;
  if (agent) agent->isStopped = true;
  isCancelled = false;
  WatchTV();
}

void FatherHandler::ShowAlert(bool shown) {
  if (alertMark) alertMark->SetActive(shown);
  if (State) State->SetEnabled(!shown);
}

#include "engine/content/Reflect.h"

using FatherState = FatherHandler::FatherState;

SNEAK_REFLECT_ENUM(FatherState, {{"walking", FatherState::walking},
                                 {"idle", FatherState::idle},
                                 {"yelling", FatherState::yelling},
                                 {"wateringPlants", FatherState::wateringPlants},
                                 {"running", FatherState::running},
                                 {"watchTV", FatherState::watchTV}});

SNEAK_REFLECT(FatherHandler, [](auto& r) {
  r.Field("isGoingforPizza", &FatherHandler::isGoingforPizza);
  r.Field("State", &FatherHandler::State);
  r.Field("alertMark", &FatherHandler::alertMark);
  r.Field("punishmentHandler", &FatherHandler::punishmentHandler);
  r.Field("agent", &FatherHandler::agent);
  r.Field("agentAnimator", &FatherHandler::agentAnimator);
  r.Field("myNavMove", &FatherHandler::myNavMove);
  r.Field("tvToPlantsPath", &FatherHandler::tvToPlantsPath);
  r.Field("waterPlantsPath", &FatherHandler::waterPlantsPath);
  r.Field("plantsToTVPath", &FatherHandler::plantsToTVPath);
  r.Field("tvToPizzaPath", &FatherHandler::tvToPizzaPath);
  r.Field("pizzaToTVPath", &FatherHandler::pizzaToTVPath);
  r.Field("tvToWifePath", &FatherHandler::tvToWifePath);
  r.Field("wifeToTVPath", &FatherHandler::wifeToTVPath);
  r.Field("playerTransform", &FatherHandler::playerTransform);
  r.Field("catchDistance", &FatherHandler::catchDistance);
  r.Field("animationPlayInterval", &FatherHandler::animationPlayInterval);
  r.Field("waterCan", &FatherHandler::waterCan);
  r.Field("pizzaBoy", &FatherHandler::pizzaBoy);
  r.Field("wallet", &FatherHandler::wallet);
  r.Field("tv", &FatherHandler::tv);
  r.Field("errandCue", &FatherHandler::errandCue);
  r.Field("errandCueText", &FatherHandler::errandCueText);
  r.Method("WatchTV", &FatherHandler::WatchTV);
  r.Method("WaterPlants", &FatherHandler::WaterPlants);
  r.Method("TalkToWife", &FatherHandler::TalkToWife);
  r.Method("GetPizza", &FatherHandler::GetPizza);
  r.Method("CatchPlayer", &FatherHandler::CatchPlayer);
  r.Method("LeaveEverything", &FatherHandler::LeaveEverything);
});
