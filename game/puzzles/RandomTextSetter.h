#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Puts a random line of `Texts` on `TextBox` each time its object is shown (tips on a loading screen).
class RandomTextSetter : public engine::Component {
  SNEAK_COMPONENT(RandomTextSetter)
 public:
  engine::Ref<engine::ui::Text> TextBox;
  std::vector<std::string> Texts;

  void OnEnable() override;
};
