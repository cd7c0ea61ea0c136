/*
 * Gives sound records their text names from their SoundName ids, and registers the enum and the
 * records for reflection. The switch and the enum table spell the names alike, so a new id needs
 * an entry in both.
 */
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
  // Reached only by a value outside the listed ids, such as a number cast to SoundName.
  return "None";
}
}  // namespace

void SoundData::ApplyNames() {
  // With SetName off the names stay as they are; with it on each is overwritten, and records
  // sharing an id get the same name.
  if (!SetName) return;
  for (Sounds& s : sounds) s.name = NameOf(s.soundName);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT_ENUM(SoundName, {{"None", SoundName::None},
                               {"Background", SoundName::Background},
                               {"ButtonClick", SoundName::ButtonClick},
                               {"Vibrate", SoundName::Vibrate},
                               {"Doorbell", SoundName::Doorbell},
                               {"MotherComeHere", SoundName::MotherComeHere},
                               {"ComingPleaseWait", SoundName::ComingPleaseWait}});

SNEAK_REFLECT_RECORD(Sounds, [](auto& r) {
  r.Field("name", &Sounds::name);
  r.Field("soundName", &Sounds::soundName);
  r.Field("clip", &Sounds::clip);
  r.Field("loop", &Sounds::loop);
});

SNEAK_REFLECT_RECORD(SoundData, [](auto& r) {
  r.Field("SetName", &SoundData::SetName);
  r.Field("sounds", &SoundData::sounds);
});
