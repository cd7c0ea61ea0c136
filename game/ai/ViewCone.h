#pragma once

// The scene supplies `fieldOfView` (the parent's cone, usually on the "Eyes" child) and puts this component on
// an object at the parent's feet, a child of the parent, so that it vanishes with him. It draws through a
// MeshFilter on its own object, which it adds when there is none.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

class FieldOfView;

// What the parent can see, drawn on the floor in play: a translucent fan from the eyes with the radius and the
// angle of the parent's FieldOfView, cut short where the walls, the car and the doors that block the parent's
// sight stand, calm yellow while the parent goes about the house and red while the parent chases. It follows the
// cone's radius, so the fan reaches twice as far during a chase. A parent who stands still, with nothing moved
// within his cone's reach, keeps the fan he has: its rays would find what they found.
class ViewCone : public engine::Component {
  SNEAK_COMPONENT(ViewCone)
 public:
  engine::Ref<FieldOfView> fieldOfView;
  int segments = 32;                                // rays across the fan
  float floorHeight = 0.04f;                        // above the object, so that the fan lies just over the floor
  engine::Color calmColor{1.0f, 0.9f, 0.3f, 0.5f};  // strong enough to read on the dark wood floors
  engine::Color chaseColor{1.0f, 0.12f, 0.08f, 0.45f};

  void Awake() override;
  void LateUpdate() override;

  // The fan's rim as last drawn, in world space, from the left edge to the right.
  const std::vector<engine::Vec3>& rim() const { return rim_; }
  bool chasing() const;

 private:
  void Rebuild();

  // Everything the fan was last worked out from.
  struct Cast {
    engine::Vec3 eyes{0};
    engine::Vec3 forward{0};
    float radius = 0;
    float angle = 0;
    float floorY = 0;
    int segments = 0;
    engine::LayerMask mask;
    bool hitTriggers = false;
    engine::Mat4 toWorld{1};  // the pose of this object, whose space the mesh is in
    bool operator==(const Cast&) const = default;
  };
  std::optional<Cast> cast_;
  engine::QueryMemo castMemo_;

  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<engine::Vec3> rim_;
};
