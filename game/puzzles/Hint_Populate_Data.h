#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// Cycles random tip lines ("Hint: ...") on the label of its own object every 2 seconds, when tips are
// switched on. The last line of `hint_data` is never picked.
class Hint_Populate_Data : public engine::Component {
  SNEAK_COMPONENT(Hint_Populate_Data)
 public:
  static inline bool enableHints = false;

  std::vector<std::string> hint_data;
  int display_hintNumber = 0;
  int previousHint = -1;

  void Start() override;

 private:
  engine::Routine Cycle();
};
