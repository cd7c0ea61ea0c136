/*
 * Drives the Mother through two kinds of work, errands and chases, that must never steer her at
 * once. An errand is a task that walks a leg, waits, and walks back, and after its waits it checks
 * through Holds whether it still owns her. A sighting drops the errand and starts a chase, which
 * Update steers frame by frame until she catches the child or the view cone reports the loss and
 * GoBackAsync walks her to the sink. errandClaim_ and chaseCount_ let a task that wakes late see
 * that something newer has taken over.
 */
#include "game/ai/MotherHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ai/ChaseFacing.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/PunishmentHandler.h"
#include "game/audio/SoundManager.h"
#include "game/core/MyUtilities.h"

// The pose she has in the scene at the start is taken as her place at the sink, so she has to be
// placed there, facing it.
void MotherHandler::Start() {
  SetStatus("Mother is Washing Dishes");
  if (agent) originalPosition = agent->transform().position();
  if (agent) originalRotation_ = agent->transform().rotation();
}

// Back at the sink she washes facing it, whichever way she came in: the kitchen behind her back stays the
// child's way past her, as it was at the start.
void MotherHandler::FaceTheSink() {
  if (agent) agent->transform().SetRotation(originalRotation_);
}

void MotherHandler::SetStatus(const char* text) {
  // The debug log follows what the player reads above her head.
  engine::Log::Info("{}", text);
  if (State) State->SetText(text);
}

// Washing has no flag of its own: it is the state with all four off. Running sets Walk as well as
// Run. The agent's speed follows the state, so a caller that changes the state changes her pace
// too: 3.5 when running, otherwise 1.
void MotherHandler::SetAnimationState(MotherState s) {
  if (engine::Animator* a = agentAnimator.Get()) {
    a->SetBool("Run", s == MotherState::running);
    a->SetBool("Walk", s == MotherState::walking || s == MotherState::running);
    a->SetBool("Yelling", s == MotherState::yelling);
    a->SetBool("Idle", s == MotherState::idle);
  }
  if (agent) agent->speed = s == MotherState::running ? kRunSpeed : kWalkSpeed;
}

engine::Task<> MotherHandler::WalkLeg(engine::SceneObject* path) {
  if (myNavMove) myNavMove->SetPath(path);
  SetAnimationState(MotherState::walking);
  currentTarget = path;
  // The path is set before this wait, so isMoving speaks of the new leg. Without a follower the
  // condition holds from the start and the errand goes on instead of hanging.
  co_await MyUtilities::WaitUntilAsync([this] { return !myNavMove || !myNavMove->isMoving(); });
}

void MotherHandler::FinishErrand(const char* status) {
  SetAnimationState(MotherState::washing);
  FaceTheSink();
  SetStatus(status);
  isDoingSomething = false;
  // The count runs from 0 to 9 and then starts over. Both errands end here, so calls from the
  // Father advance it as well; an errand that was left does not.
  doorBellCount = doorBellCount >= kOutsideAfter ? 0 : doorBellCount + 1;
}

// ---- the errands ----
// She takes no errand while she chases the child (or after she caught it): the chase goes on until she
// catches or gives up, and a doorbell or the recorder in the meantime is simply not heard.

void MotherHandler::GoToCheckBell() { GoToCheckBellAsync(); }
void MotherHandler::GoToFather() { GoToFatherAsync(); }

engine::Task<> MotherHandler::GoToCheckBellAsync() {
  if (Busy()) co_return;
  SetStatus("Mother is Checking Bell");
  isDoingSomething = true;
  isCancelled = false;
  // The claim is what stops an older errand. If that one took 1 and LeaveEverything raised the
  // number to 2, this errand takes 3, and the old one ends on waking although isCancelled is false
  // again.
  const uint32_t claim = ++errandClaim_;
  // After nine completed errands she goes all the way outside (tested afresh at each step).
  auto far = [this] { return doorBellCount >= kOutsideAfter; };

  co_await WalkLeg(far() ? kitchenToOutsidePath.Get() : kitchenToDoorbellPath.Get());
  if (!Holds(claim)) co_return;
  SetAnimationState(far() ? MotherState::yelling : MotherState::idle);
  co_await engine::Delay{kAtTheDoorMs};
  if (!Holds(claim)) co_return;
  co_await WalkLeg(far() ? outsideToKitchenPath.Get() : doorbellToKitchenPath.Get());
  if (!Holds(claim)) co_return;
  FinishErrand("Mother is Washing Dishes");
}

engine::Task<> MotherHandler::GoToFatherAsync() {
  if (Busy()) co_return;
  SetStatus("Going to father");
  isDoingSomething = true;
  isCancelled = false;
  const uint32_t claim = ++errandClaim_;

  // She answers after two seconds and sets off after four.
  co_await engine::Delay{kAnswerFatherMs};
  SoundManager::Instance().PlaySound(SoundName::ComingPleaseWait, nullptr);
  co_await engine::Delay{kAnswerFatherMs};
  if (!Holds(claim)) co_return;
  co_await WalkLeg(kitchenToFatherPath.Get());
  if (!Holds(claim)) co_return;
  SetAnimationState(MotherState::yelling);
  co_await engine::Delay{kAtTheDoorMs};
  if (!Holds(claim)) co_return;
  co_await WalkLeg(fatherToKitchenPath.Get());
  if (!Holds(claim)) co_return;
  FinishErrand("Washing Dishes");
}

void MotherHandler::LeaveEverything(bool noAnim) {
  // With no errand running nothing is touched, not even the claim, so callers may call this
  // without asking first.
  if (!isDoingSomething) return;
  if (agent) agent->ResetPath();
  if (myNavMove) myNavMove->Stop();
  // Callers that set a state of their own right afterwards pass noAnim as true, which spares her a
  // passing switch to idle.
  if (!noAnim) SetAnimationState(MotherState::idle);
  currentTarget = nullptr;
  isDoingSomething = false;
  isCancelled = true;
  ++errandClaim_;
}

// ---- the chase ----

void MotherHandler::GoForPlayer(FieldOfView* fieldOfView) {
  // The view cone reports the child on every pass that sees it, so repeats have to end here.
  // Otherwise the radius would double each time; as it is, 5 becomes 10 once and GoBackAsync
  // halves it to 5 again.
  if (isFollowingPlayer || hasCaughtPlayer) return;
  if (fieldOfView) fieldOfView->radius *= 2;
  engine::Log::Info("GoingForPlayer");
  LeaveEverything(false);
  if (agent) {
    agent->SetEnabled(false);
    agent->SetEnabled(true);
  }
  // A walk back from an earlier chase may still be waiting; the new number tells it to end without
  // putting her back to washing.
  ++chaseCount_;
  isFollowingPlayer = true;
  SetAnimationState(MotherState::running);
  hasCaughtPlayer = false;
  ShowAlert(true);
}

void MotherHandler::Update() {
  if (hasCaughtPlayer || !isFollowingPlayer || !playerTransform || !agent) return;
  const engine::Vec3 child = playerTransform->transform().position();
  // The child moves, so the destination is set anew each frame. The catch is measured in a
  // straight line, height included.
  agent->SetDestination(child);
  SetAnimationState(MotherState::running);
  FaceTheChildWhenHeCannotGetCloser(*agent, child, world().time().deltaTime());
  if (glm::length(agent->transform().position() - child) <= catchDistance) CatchPlayer();
}

// hasCaughtPlayer is not cleared again in this class, so after a catch she takes no errand, starts
// no chase and does not walk back.
void MotherHandler::CatchPlayer() {
  if (hasCaughtPlayer) return;
  LeaveEverything(true);
  hasCaughtPlayer = true;
  SetAnimationState(MotherState::yelling);
  engine::Log::Info("Player caught!");
  // Set before StartPunishment, because the punishment reads it to decide which parent stays in
  // view and which one watches over the chore.
  PunishmentHandler::caughtByMother = true;
  if (PunishmentHandler* p = punishmentHandler.Get()) p->StartPunishment();
}

void MotherHandler::DontGoForPlayerAndGoToOrignalPosition(FieldOfView* fieldOfView) { GoBackAsync(fieldOfView); }

// She goes back to the sink and washes; an errand the chase interrupted is not taken up again, and the
// status line keeps what that errand said.
engine::Task<> MotherHandler::GoBackAsync(FieldOfView* fieldOfView) {
  // Only a running chase can be given up. The guard also keeps the halving below paired with the
  // doubling in GoForPlayer.
  if (!isFollowingPlayer || hasCaughtPlayer) co_return;
  if (fieldOfView) fieldOfView->radius /= 2;
  isFollowingPlayer = false;
  hasCaughtPlayer = false;
  ShowAlert(false);
  LeaveEverything(true);
  SetAnimationState(MotherState::walking);
  const uint32_t chase = chaseCount_;
  co_await WalkBackToTheSpot(agent, originalPosition);
  // isFollowingPlayer is already false during the walk, so a doorbell can start an errand on the
  // way. That errand, a new chase or a catch then owns her, and the steps below would stop her in
  // the middle of it.
  if (chase != chaseCount_ || hasCaughtPlayer || isDoingSomething) co_return;
  SetAnimationState(MotherState::washing);
  if (agent) agent->isStopped = true;
  FaceTheSink();
  isCancelled = false;
}

// The alert and the status line share the place above her head, so exactly one of them is shown.
void MotherHandler::ShowAlert(bool shown) {
  if (alertMark) alertMark->SetActive(shown);
  if (State) State->SetEnabled(!shown);
}

#include "engine/content/Reflect.h"

using MotherState = MotherHandler::MotherState;

SNEAK_REFLECT_ENUM(MotherState, {{"washing", MotherState::washing},
                                 {"walking", MotherState::walking},
                                 {"running", MotherState::running},
                                 {"yelling", MotherState::yelling},
                                 {"idle", MotherState::idle}});

// The running state, such as doorBellCount and the chase flags, is not registered here. The
// methods registered can be called by name, so they have to cope with a call at any moment.
SNEAK_REFLECT(MotherHandler, [](auto& r) {
  r.Field("State", &MotherHandler::State);
  r.Field("alertMark", &MotherHandler::alertMark);
  r.Field("punishmentHandler", &MotherHandler::punishmentHandler);
  r.Field("playerTransform", &MotherHandler::playerTransform);
  r.Field("agent", &MotherHandler::agent);
  r.Field("agentAnimator", &MotherHandler::agentAnimator);
  r.Field("myNavMove", &MotherHandler::myNavMove);
  r.Field("kitchenToDoorbellPath", &MotherHandler::kitchenToDoorbellPath);
  r.Field("doorbellToKitchenPath", &MotherHandler::doorbellToKitchenPath);
  r.Field("kitchenToOutsidePath", &MotherHandler::kitchenToOutsidePath);
  r.Field("outsideToKitchenPath", &MotherHandler::outsideToKitchenPath);
  r.Field("kitchenToFatherPath", &MotherHandler::kitchenToFatherPath);
  r.Field("fatherToKitchenPath", &MotherHandler::fatherToKitchenPath);
  r.Field("catchDistance", &MotherHandler::catchDistance);
  r.Method("GoToCheckBell", &MotherHandler::GoToCheckBell);
  r.Method("GoToFather", &MotherHandler::GoToFather);
  r.Method("CatchPlayer", &MotherHandler::CatchPlayer);
  r.Method("LeaveEverything", &MotherHandler::LeaveEverything);
});
