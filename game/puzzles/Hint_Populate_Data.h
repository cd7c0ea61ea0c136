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
  // Switches the tips on for everyone when this label starts (the global switch is otherwise never set, and
  // the component would stay idle wherever it is placed).
  bool enableOnStart = false;

  std::vector<std::string> hint_data;
  int display_hintNumber = 0;
  int previousHint = -1;

  void Start() override;

 private:
  engine::Routine Cycle();
};
