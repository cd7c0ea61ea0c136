#pragma once

#include <string>

#include "engine/core/Component.h"

// A development aid: when it starts it lists, in the log, every skinned mesh below it (its own object too) with
// the names of the mesh's blend shapes, so a developer can see which face morphs a figure offers.
class Test : public engine::Component {
  SNEAK_COMPONENT(Test)
 public:
  void Start() override;

  // The list it logs: "<object name>\n" per skinned mesh, then "    <shape name>\n" per blend shape.
  std::string BlendShapeList() const;
};
