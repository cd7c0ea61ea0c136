#include "game/audio/SoundData.h"

namespace {
const char* NameOf(SoundName id) {
  switch (id) {
    case SoundName::None: return "None";
    case SoundName::Background: return "Background";
    case SoundName::ButtonClick: return "ButtonClick";
    case SoundName::Vibrate: return "Vibrate";
    case SoundName::Doorbell: return "Doorbell";
    case SoundName::MotherComeHere: return "MotherComeHere";
    case SoundName::ComingPleaseWait: return "ComingPleaseWait";
  }
  return "None";
}
}  // namespace

void SoundData::ApplyNames() {
  if (!SetName) return;
  for (Sounds& s : sounds) s.name = NameOf(s.soundName);
}
