#pragma once

#include <cstdint>

// Ids of the house mode's sounds.
enum class SoundName : int32_t {
  None = 0,
  Background = 1,
  ButtonClick = 2,
  Vibrate = 3,
  Doorbell = 4,
  MotherComeHere = 5,
  ComingPleaseWait = 6
};
