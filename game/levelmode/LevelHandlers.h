#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/core/Singleton.h"

class DrawerOpener;
class KitchenCabnitOpener;

// The levels that are won by leaving the furniture as it should be. Each level's end trigger calls
// LevelCompleteDecision(); a wrong state plays the level's LevelFailed moment and shows the fail panel four
// game seconds later (a pause holds that wait).
namespace levelrules {
inline constexpr float kFailDelaySeconds = 4.0f;
}

// The hall: every drawer of the house must be shut again before the child leaves. Closing the hall drawer
// brings out the footprints that lead back to the start.
class LevelFourHanlder : public Singleton<LevelFourHanlder> {
  SNEAK_COMPONENT(LevelFourHanlder)
 public:
  std::vector<engine::Ref<DrawerOpener>> halldrawers;
  bool Drawerstate = false;
  engine::Ref<engine::SceneObject> GobackFootprints;
  engine::Event LevelFailed;

  void checkstatus();
  void LevelCompleteDecision();
  engine::Routine failedwithdelay();
};

// A room whose drawers must all be shut when the child leaves it.
class Level5Handler : public engine::Component {
  SNEAK_COMPONENT(Level5Handler)
 public:
  engine::Event LevelFailed;
  std::vector<engine::Ref<DrawerOpener>> RoomallDrawers;

  bool isanyroomdraweropen();
  void LevelCompleteDecision();
  engine::Routine failedwithdelay();
};

// The kitchen: a drawer left open is forgiven, a cabinet too, but not a drawer and a cabinet together.
class Level8Handler : public engine::Component {
  SNEAK_COMPONENT(Level8Handler)
 public:
  engine::Event LevelFailed;
  std::vector<engine::Ref<DrawerOpener>> KitchenallDrawers;
  std::vector<engine::Ref<KitchenCabnitOpener>> KitchenallCabnits;

  bool isanyroomdraweropen() const;
  bool isanyCabnitopen() const;
  void LevelCompleteDecision();
  engine::Routine failedwithdelay();
};

// Carries the player to another spot of the house (through a door the level has no way through).
class ControllerSwitcher : public Singleton<ControllerSwitcher> {
  SNEAK_COMPONENT(ControllerSwitcher)
 public:
  engine::Ref<engine::SceneObject> FPSController;

  void movetopos(engine::SceneObject* pos);
};
