#pragma once

// Put it on a parent's status label (the object with the Label above the head). The scene supplies
// `obstructionMask` (what hides the label from the camera: the walls and doors that block the parents' sight),
// and optionally `edgeArrow` (a HUD object with a Text, kept hidden until it is needed) with `edgeArrowText`, and
// `restWhileShown` (the parent's "!" mark: while it shows, the status line gives it the room).

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Camera;
class Label;
namespace ui {
class Text;
}
}  // namespace engine

// Keeps a parent's status honest for the player: the label above the head is drawn only while the camera could
// see the parent (a wall between them hides it, so nobody reads the Mother's mood through the kitchen wall); when
// the parent stands in the frame but the label would rise above its top edge (the camera close behind the child),
// the label comes down over the parent's head so it stays on the screen; and while the parent is out of view but
// within `arrowRange` metres of the child's camera, a small arrow at the edge of the screen points the way to
// them, with the parent's name beside it.
class StatusLabelSight : public engine::Component {
  SNEAK_COMPONENT(StatusLabelSight)
 public:
  engine::LayerMask obstructionMask;
  engine::Ref<engine::SceneObject> edgeArrow;
  engine::Ref<engine::ui::Text> edgeArrowText;
  engine::Ref<engine::SceneObject> restWhileShown;
  std::string who = "Parent";  // the name beside the arrow
  float arrowRange = 14.0f;
  float edgeMargin = 48.0f;  // pixels between the arrow and the edge of the screen
  float topMargin = 170.0f;  // pixels kept clear under the top edge (the message line lives there)
  float bodyHeight = 1.2f;   // where on the parent (above his feet) the camera's sight is judged

  void Awake() override;
  void LateUpdate() override;

  bool labelSeen() const { return labelSeen_; }
  bool arrowShown() const { return arrowShown_; }
  // Where the arrow stands on the screen (pixels, origin bottom-left), and the way it points.
  engine::Vec2 arrowPosition() const { return arrowPosition_; }
  engine::Vec2 arrowDirection() const { return arrowDirection_; }

  // Where on a screen of `size` an arrow pointing from the centre along `direction` meets the edge, `margin`
  // pixels inside it.
  static engine::Vec2 EdgePoint(engine::Vec2 direction, engine::Vec2 size, float margin);
  // Whether the player sees through their own view now: the main camera, or a lens under it (the shake's),
  // rather than a cutscene shot or a close-up. The edge arrows point the way only from the player's view.
  static bool PlayerViewShown(engine::World& world, const engine::Camera& main);
  // The arrow glyph for a direction on screen.
  static const char* ArrowGlyph(engine::Vec2 direction);

 private:
  // The camera's line of sight to the parent, kept while neither end moves and nothing that could block it
  // changes: the parents stand still at the TV and the sink, and so does a child hiding.
  struct Sight {
    engine::Vec3 eye{0};
    engine::Vec3 body{0};
    engine::LayerMask mask;
    bool hitTriggers = false;
    bool operator==(const Sight&) const = default;
  };
  bool Blocked(engine::Vec3 eye, engine::Vec3 body);

  std::optional<Sight> sight_;
  bool sightBlocked_ = false;
  engine::QueryMemo sightMemo_;
  bool labelSeen_ = true;
  engine::Vec3 restLocal_{0, 0, 0};
  bool arrowShown_ = false;
  engine::Vec2 arrowPosition_{0, 0};
  engine::Vec2 arrowDirection_{0, 0};
};
