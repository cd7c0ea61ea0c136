#pragma once

#include "engine/core/Component.h"

// The tape recorder in the Father's room. The cassette from the child's room goes in here; played from
// the laptop it gives the Father's recorded call, and the Mother leaves the kitchen to answer it.
class Recorder : public engine::Component {
  SNEAK_COMPONENT(Recorder)
 public:
  bool hasCassette = false;

  // Puts the carried cassette into the recorder.
  void FatherCallsMother();
  // Plays the cassette; every press plays the call again.
  void StartRecorder();
};
