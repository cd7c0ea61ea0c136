#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/MyUtilities.h"

// A parent chasing a child who is where only the child fits (past the pet door: the walkable area ends short of
// it) walks as far as he can and stands there. He turns to watch the child instead of staring the way he came, so
// a child who runs on in his sight is seen going, and gets away once out of his view.
inline void FaceTheChildWhenHeCannotGetCloser(engine::NavMeshAgent& agent, engine::Vec3 child, float dt) {
  const engine::Vec3 at = agent.transform().position();
  const engine::Vec3 end = agent.destination();  // where he can get: the reachable point nearest the child
  const engine::Vec3 left{end.x - at.x, 0, end.z - at.z};
  if (glm::length(left) > std::max(agent.stoppingDistance, 0.3f)) return;  // still on his way there
  const engine::Vec3 beyond{child.x - end.x, 0, child.z - end.z};
  const engine::Vec3 toChild{child.x - at.x, 0, child.z - at.z};
  if (glm::length(beyond) < 0.5f || glm::length(toChild) < 1e-3f) return;  // the child can be reached
  const engine::Quat target = engine::math::LookRotation(glm::normalize(toChild));
  agent.transform().SetRotation(
      engine::math::RotateTowards(agent.transform().rotation(), target, agent.angularSpeed * dt));
}

// After a give-up a parent walks back to the very spot they left, not just to within the agent's usual stopping
// distance: that seated the Father a step beside the sofa and left the Mother washing at arm's length from the sink.
inline engine::Task<> WalkBackToTheSpot(engine::Ref<engine::NavMeshAgent> agent, engine::Vec3 spot) {
  engine::NavMeshAgent* walker = agent.Get();
  if (!walker) co_return;
  const float usual = walker->stoppingDistance;
  walker->stoppingDistance = 0;
  walker->SetDestination(spot);
  co_await MyUtilities::WaitUntilAsync([agent] {
    const engine::NavMeshAgent* a = agent.Get();
    return !a || (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance);
  });
  if (engine::NavMeshAgent* a = agent.Get()) a->stoppingDistance = usual;
}
