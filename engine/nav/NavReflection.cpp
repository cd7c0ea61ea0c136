// What scene files may set on the navigation components, and what scene events may call.
#include "engine/content/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPathFollower.h"

namespace engine {

// The strings are the names scene data uses. They are separate from the member pointers, so a C++
// member can be renamed without touching scenes as long as its string stays.
SNEAK_REFLECT(NavMeshAgent, [](auto& r) {
  r.Field("speed", &NavMeshAgent::speed);
  r.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  r.Field("acceleration", &NavMeshAgent::acceleration);
  r.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  r.Field("autoBraking", &NavMeshAgent::autoBraking);
  r.Field("baseOffset", &NavMeshAgent::baseOffset);
  r.Field("updatePosition", &NavMeshAgent::updatePosition);
  r.Field("updateRotation", &NavMeshAgent::updateRotation);
  r.Field("isStopped", &NavMeshAgent::isStopped);
  r.Method("ResetPath", &NavMeshAgent::ResetPath);
});

SNEAK_REFLECT(WaypointPathFollower, [](auto& r) {
  // May stay unset: the follower then looks for an agent on its own object.
  r.Field("agent", &WaypointPathFollower::agent);
  r.Field("waypointReachDistance", &WaypointPathFollower::waypointReachDistance);
  // SetPath is overloaded, so the cast is needed to pick the version that takes an object.
  r.Method("SetPath", static_cast<bool (WaypointPathFollower::*)(SceneObject*)>(&WaypointPathFollower::SetPath));
  r.Method("Stop", &WaypointPathFollower::Stop);
});

}  // namespace engine
