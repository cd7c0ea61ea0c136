#pragma once

// Put it on an objective's marker in the world (the objects a hint lights). The scene supplies `edgeArrow` (a HUD
// object, kept hidden until it is needed) with its `edgeArrowText`, and `what` (the name beside the arrow);
// optionally `keepClearOf`, other arrows at the screen's edge (the parents') that this one stands aside for.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

// An objective's marker that the player can always find: while the hint panel lights it and it stands outside
// the frame (behind the camera, or off to a side), a small arrow at the edge of the screen points the way to it
// with its name ("< Notepad"). Once the thing it marks has been taken (`Retire`), the marker is gone for good:
// the hint panel may light its hint again later, but a marker over an empty desk would only mislead.
class HintMarker : public engine::Component {
  SNEAK_COMPONENT(HintMarker)
 public:
  engine::Ref<engine::SceneObject> edgeArrow;
  engine::Ref<engine::ui::Text> edgeArrowText;
  std::string what = "Goal";
  float edgeMargin = 40.0f;  // pixels between the arrow and the edge of the screen
  float topMargin = 170.0f;  // pixels kept clear under the top edge (the hint panel and the message line)
  int slot = 0;              // markers of one hint share an edge: each slot stands a plate further along it
  std::vector<engine::Ref<engine::SceneObject>> keepClearOf;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The item this marker stands over has been taken: hide the marker, now and whenever its hint comes back.
  void Retire();
  bool retired() const { return retired_; }

  bool arrowShown() const { return arrowShown_; }
  // Where the arrow stands on the screen (pixels, origin bottom-left), and the way it points.
  engine::Vec2 arrowPosition() const { return arrowPosition_; }
  engine::Vec2 arrowDirection() const { return arrowDirection_; }

 private:
  void ShowArrow(bool shown);
  // Moves `at` along the edge, a plate at a time, until it covers none of the shown `keepClearOf` plates.
  engine::Vec2 StandAside(engine::Vec2 at, bool sideEdge, engine::Vec2 size, float top) const;

  bool retired_ = false;
  bool arrowShown_ = false;
  engine::Vec2 arrowPosition_{0, 0};
  engine::Vec2 arrowDirection_{0, 0};
};
