#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Text floating in the world at its object's position, turned to face the camera (the parents' status
// labels above their heads). `size` is the height of a line in world units, so a label shrinks with distance
// like any other object.
class Label final : public Component {
  SNEAK_COMPONENT(Label)
 public:
  Color color = Color::White();
  float size = 0.3f;
  // Turned to face the camera; otherwise it lies in the object's XY plane, readable from its -Z side.
  bool billboard = true;
  // A rim round every glyph (see ui::Text): `outlineWidth` in world units, like `size` (0: none).
  Color outlineColor = Color{0, 0, 0, 1};
  float outlineWidth = 0;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) { text_ = text; }
  void SetTextFromEvent(const std::string& text) { text_ = text; }

  // Whether a player could read it now: active, enabled and not empty.
  bool IsShown() const { return isActiveAndEnabled() && !text_.empty(); }
  // Whether it reads from an eye at `eye`: a billboard from anywhere; a label lying in its plane only from its
  // -Z side (a sign on a wall is not seen from the other side of the wall).
  bool ReadableFrom(Vec3 eye) const;

 private:
  std::string text_;
};

}  // namespace engine
