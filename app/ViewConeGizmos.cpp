/*
 * Registers a gizmo drawer that, on each call, finds the world's FieldOfView components and draws
 * two cones for each one that is active and enabled.
 */
#include "app/ViewConeGizmos.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Gizmos.h"
#include "game/ai/FieldOfView.h"

namespace sneak::app {

void RegisterViewConeGizmos() {
  engine::Gizmos::AddDrawer([](engine::World& world, engine::Gizmos& g) {
    for (FieldOfView* fov : world.FindObjectsOfType<FieldOfView>()) {
      if (!fov->isActiveAndEnabled()) continue;
      const engine::Vec3 at = fov->transform().position();
      const engine::Vec3 forward = fov->transform().forward();
      const engine::Color sight =
          fov->canSeePlayer ? engine::Color{1, 0.15f, 0.1f, 1} : engine::Color{1, 0.9f, 0.2f, 1};
      // Both cones share an origin and direction, but only this one's colour follows canSeePlayer.
      g.AddCone(at, forward, fov->angle, fov->radius, sight);
      g.AddCone(at, forward, fov->secondaryAngle, fov->secondaryRadius, {0.7f, 0.7f, 0.7f, 1});
    }
  });
}

}  // namespace sneak::app
