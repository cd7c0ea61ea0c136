#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Something the canvas draws: an Image or a Text. Disabling the component hides it (its children still
// draw). A graphic with `raycastTarget` takes pointer hits and hides what lies below it.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine::ui
