#pragma once

// The scene supplies: a NavMeshAgent on the walker's object, an Animator (controller "Walker": states "sit",
// "Idle", "walk" and "Point") there or in `animator`, and `destination` (an object to walk to; none: the
// walker stays seated).

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"

// A walker that starts seated, walks to its destination (where the destination stood when it set off) and
// stands idle there for good.
class NavMeshAgentController : public engine::Component {
  SNEAK_COMPONENT(NavMeshAgentController)
 public:
  engine::Ref<engine::SceneObject> destination;
  float stoppingDistance = 0.1f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;

  void Start() override;

 protected:
  // The state shown while walking.
  virtual std::string_view MovingState() const { return "walk"; }

 private:
  engine::Routine MoveToDestination(engine::Ref<engine::SceneObject> target);
  // Switches state only when it changes, so a walking clip plays on instead of starting over every frame.
  void Show(std::string_view state);
};
