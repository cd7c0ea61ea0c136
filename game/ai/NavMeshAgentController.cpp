/*
 * Seats a walker, then walks it to a destination and leaves it standing there. Start finds the
 * components and starts one routine, which looks at the agent's path each frame and picks the
 * matching animation state until the walker arrives.
 */
#include "game/ai/NavMeshAgentController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/ai/NavMeshAgentControllerLevel.h"

void NavMeshAgentController::Start() {
  // The agent always comes from the walker's own object, replacing one set in the field; the
  // animator is looked up only when none was set.
  agent = GetComponent<engine::NavMeshAgent>();
  if (agent) agent->SetEnabled(true);
  if (!animator) animator = GetComponent<engine::Animator>();
  Show("sit");
  if (destination) StartRoutine(MoveToDestination(destination));
}

void NavMeshAgentController::Show(std::string_view state) {
  engine::Animator* a = animator.Get();
  if (a && !a->IsInState(state)) a->Play(state);
}

engine::Routine NavMeshAgentController::MoveToDestination(engine::Ref<engine::SceneObject> target) {
  if (!agent || !target) co_return;
  agent->SetDestination(target->transform().position());
  while (agent && agent->pathPending()) co_await engine::NextFrame{};
  // The agent is tested again after each frame's wait, so the routine ends if it goes away.
  while (agent) {
    if (agent->pathPending()) {
      Show("Idle");
    } else if (agent->remainingDistance() <= stoppingDistance) {
      agent->isStopped = true;
      Show("Idle");
      co_return;
    } else {
      agent->isStopped = false;
      Show(MovingState());
    }
    co_await engine::NextFrame{};
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(NavMeshAgentController, [](auto& r) {
  r.Field("destination", &NavMeshAgentController::destination);
  r.Field("stoppingDistance", &NavMeshAgentController::stoppingDistance);
  r.Field("animator", &NavMeshAgentController::animator);
  r.Field("agent", &NavMeshAgentController::agent);
});

// Registering the base carries its fields over, so the level walker is set up with the same ones.
SNEAK_REFLECT(NavMeshAgentControllerLevel, [](auto& r) { r.template Base<NavMeshAgentController>(); });
