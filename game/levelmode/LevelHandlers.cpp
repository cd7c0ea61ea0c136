/*
 * Decides how particular levels end, by looking at which drawers and cabinets stand open when the
 * player finishes. A win goes straight to the manager's complete panel. A loss fires the level's
 * own event at once and then starts a routine that asks for the fail panel after a delay. The
 * manager accepts only the first result of a run, so a late fail cannot replace a win. The file
 * also holds a helper that moves the first-person controller to a given place.
 */
#include "game/levelmode/LevelHandlers.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/interaction/DrawerOpener.h"
#include "game/interaction/KitchenCabnitOpener.h"
#include "game/levelmode/GamePlayManagerMode2.h"

namespace {
engine::Routine FailAfterDelay() {
  co_await engine::WaitForSeconds{levelrules::kFailDelaySeconds};
  // The manager is fetched after the wait, so the panel comes from the instance that exists by
  // then.
  GamePlayManagerMode2::Instance().ShowGameFailPanel();
}

bool AnyOpen(const std::vector<engine::Ref<DrawerOpener>>& drawers) {
  for (const auto& drawer : drawers) {
    if (drawer && drawer->isdraweropen) return true;
  }
  return false;
}
}  // namespace

void LevelFourHanlder::checkstatus() {
  // Only the last hall drawer's flag counts: with the one hall drawer of the level that is the drawer itself.
  for (const auto& drawer : halldrawers) {
    // This flag is separate from isdraweropen, which the finish checks use. With no drawers in the
    // list, Drawerstate keeps its earlier value.
    if (drawer) Drawerstate = drawer->isAnyTimeInteractedOrNot;
  }
  // The footprints are only ever switched on here; a later call does not hide them.
  if (Drawerstate && GobackFootprints) GobackFootprints->SetActive(true);
}

void LevelFourHanlder::LevelCompleteDecision() {
  // Asks the manager's list of drawers, not halldrawers, so a drawer outside the hall can also
  // lose the level.
  if (!GamePlayManagerMode2::Instance().isanydraweropen()) {
    GamePlayManagerMode2::Instance().ShowGameCompletePanel();
    return;
  }
  LevelFailed.Invoke();
  StartRoutine(failedwithdelay());
}

// Not a coroutine itself: it hands back the shared routine, and the caller's StartRoutine runs it
// on this component.
engine::Routine LevelFourHanlder::failedwithdelay() { return FailAfterDelay(); }

bool Level5Handler::isanyroomdraweropen() {
  if (AnyOpen(RoomallDrawers)) return true;
  engine::Log::Error("is any drawer open: False");
  return false;
}

void Level5Handler::LevelCompleteDecision() {
  // Only this level's own list counts, so a drawer open in another room does not spoil the win.
  if (!isanyroomdraweropen()) {
    GamePlayManagerMode2::Instance().ShowGameCompletePanel();
    return;
  }
  engine::Log::Error("Level Failed here");
  LevelFailed.Invoke();
  StartRoutine(failedwithdelay());
}

engine::Routine Level5Handler::failedwithdelay() { return FailAfterDelay(); }

bool Level8Handler::isanyroomdraweropen() const { return AnyOpen(KitchenallDrawers); }

bool Level8Handler::isanyCabnitopen() const {
  for (const auto& cabinet : KitchenallCabnits) {
    if (cabinet && cabinet->isCabnitOpen) return true;
  }
  return false;
}

void Level8Handler::LevelCompleteDecision() {
  if (!isanyroomdraweropen() || !isanyCabnitopen()) {
    GamePlayManagerMode2::Instance().ShowGameCompletePanel();
    return;
  }
  // The event comes before the wait, so whatever the scene ties to it starts ahead of the panel.
  LevelFailed.Invoke();
  StartRoutine(failedwithdelay());
}

engine::Routine Level8Handler::failedwithdelay() { return FailAfterDelay(); }

void ControllerSwitcher::movetopos(engine::SceneObject* pos) {
  // Both are checked before the controller is switched off, so a call without a target cannot
  // leave it inactive.
  if (!FPSController || !pos) return;
  // Off during the move, so the controller is not active while its position and rotation are
  // replaced, and it comes back on already in the new place.
  FPSController->SetActive(false);
  FPSController->transform().SetPositionAndRotation(pos->transform().position(), pos->transform().rotation());
  FPSController->SetActive(true);
}

SNEAK_REFLECT(LevelFourHanlder, [](auto& r) {
  r.Field("halldrawers", &LevelFourHanlder::halldrawers);
  r.Field("Drawerstate", &LevelFourHanlder::Drawerstate);
  r.Field("GobackFootprints", &LevelFourHanlder::GobackFootprints);
  r.Field("LevelFailed", &LevelFourHanlder::LevelFailed);
  r.Method("checkstatus", &LevelFourHanlder::checkstatus);
  r.Method("LevelCompleteDecision", &LevelFourHanlder::LevelCompleteDecision);
});

SNEAK_REFLECT(Level5Handler, [](auto& r) {
  r.Field("LevelFailed", &Level5Handler::LevelFailed);
  r.Field("RoomallDrawers", &Level5Handler::RoomallDrawers);
  r.Method("LevelCompleteDecision", &Level5Handler::LevelCompleteDecision);
});

SNEAK_REFLECT(Level8Handler, [](auto& r) {
  r.Field("LevelFailed", &Level8Handler::LevelFailed);
  r.Field("KitchenallDrawers", &Level8Handler::KitchenallDrawers);
  r.Field("KitchenallCabnits", &Level8Handler::KitchenallCabnits);
  r.Method("LevelCompleteDecision", &Level8Handler::LevelCompleteDecision);
});

SNEAK_REFLECT(ControllerSwitcher, [](auto& r) {
  r.Field("FPSController", &ControllerSwitcher::FPSController);
  r.Method("movetopos", &ControllerSwitcher::movetopos);
});
