/*
 * Moves drawers, cabinets, fridge doors and tagged doors with linear tweens. For the first three,
 * Interact lends the action button a callback, a press runs the toggle, and NonInteract gives the
 * button up. The toggle flips the open flag at once and then starts the move, so the flag tells
 * where the piece is heading, not where it is. Doors use no button and keep no flag: their trigger
 * starts the swing directly.
 */
#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/interaction/DoorOpener.h"
#include "game/interaction/DrawerOpener.h"
#include "game/interaction/KitchenCabnitOpener.h"
#include "game/levelmode/ActionButton.h"
#include "game/levelmode/GamePlayManagerMode2.h"
#include "game/levelmode/LevelHandlers.h"

namespace {
using action_button::DropButton;
using action_button::TakeButton;

// A new move replaces a running one, starting from wherever the piece is now.
void Slide(engine::SceneObject& object, engine::Vec3 to, float seconds) {
  // Without the kill, the old tween and the new one would both drive the object. The duration is
  // fixed whatever the distance: a drawer turned back halfway through a 0.2 s move takes the full
  // 0.2 s to return, at half the speed.
  engine::tween::Kill(object);
  engine::tween::MoveTo(object, to, seconds).SetEase(engine::tween::Ease::Linear);
}

// Same rule as Slide, for rotation in Euler degrees: the running tween is killed first and the new
// one takes the full time from the current angle.
void Swing(engine::SceneObject& object, engine::Vec3 eulerDegrees, float seconds) {
  engine::tween::Kill(object);
  engine::tween::RotateTo(object, eulerDegrees, seconds).SetEase(engine::tween::Ease::Linear);
}
}  // namespace

void DrawerOpener::Start() {
  // A highlighter wired in the scene is kept; only an empty reference is filled from this object.
  if (!myhghlighter) myhghlighter = GetComponent<engine::Highlight>();
}

void DrawerOpener::Interact() {
  // The button keeps the callback after this call returns, so it holds a Ref rather than a raw
  // pointer: if the drawer is gone by the time of the press, the press does nothing.
  engine::Ref<DrawerOpener> self(this);
  TakeButton(myhghlighter.Get(), [self] {
    if (self) self->toggledrawerstate();
  });
}

void DrawerOpener::NonInteract() { DropButton(myhghlighter.Get()); }

// Branches on the flag, not on the position, so a press while the drawer is still sliding open
// takes the closing branch.
void DrawerOpener::toggledrawerstate() {
  if (isdraweropen) {
    isdraweropen = false;
    Slide(gameObject(), drawerclosepos, animspeed);
    isAnyTimeInteractedOrNot = true;
    // The check comes after both flags are set, so the level's rules already see this drawer as
    // shut although its slide has only begun. Opening does not trigger a check.
    LevelFourHanlder::Instance().checkstatus();
  } else {
    isdraweropen = true;
    Slide(gameObject(), draweropenpos, animspeed);
  }
}

void KitchenCabnitOpener::Start() {
  if (!myhghlighter) myhghlighter = GetComponent<engine::Highlight>();
}

void KitchenCabnitOpener::Interact() {
  engine::Ref<KitchenCabnitOpener> self(this);
  TakeButton(myhghlighter.Get(), [self] {
    if (self) self->toggleCabnitstate();
  });
}

void KitchenCabnitOpener::NonInteract() { DropButton(myhghlighter.Get()); }

// Unlike the drawer, a cabinet reports nothing to the level's rules when it shuts.
void KitchenCabnitOpener::toggleCabnitstate() {
  // The old state is saved before the flip because it picks the target: a cabinet that was open
  // swings to its closed rotation.
  const bool wasOpen = isCabnitOpen;
  isCabnitOpen = !isCabnitOpen;
  Swing(gameObject(), wasOpen ? CloseCabnitrot : OpenCabnitrot, animspeed);
}

void FridgeDoorOpener::Start() {
  if (!myhghlighter) myhghlighter = GetComponent<engine::Highlight>();
}

void FridgeDoorOpener::Interact() {
  engine::Ref<FridgeDoorOpener> self(this);
  TakeButton(myhghlighter.Get(), [self] {
    if (self) self->toggleCabnitstate();
  });
}

void FridgeDoorOpener::NonInteract() { DropButton(myhghlighter.Get()); }

// Works as the cabinet's toggle does, with the fridge's own flag and rotations.
void FridgeDoorOpener::toggleCabnitstate() {
  const bool wasOpen = isFridgeDoorOpen;
  isFridgeDoorOpen = !isFridgeDoorOpen;
  Swing(gameObject(), wasOpen ? CloseDoorRot : OpenDoorRot, animspeed);
}

void DoorOpener::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& who = other.gameObject();
  // An empty tag is skipped, so a door with only the first tag set opens for that tag alone, and
  // one with neither set never opens through its trigger.
  if ((!tag.empty() && who.CompareTag(tag)) || (!tag2.empty() && who.CompareTag(tag2))) opendoor();
}

void DoorOpener::OnTriggerExit(engine::Collider&) { closedoor(); }

// Both calls may be repeated or reversed mid-swing, since each replaces the running tween and
// heads for a fixed rotation.
void DoorOpener::opendoor() { Swing(gameObject(), dooropenrot, animspeed); }
void DoorOpener::closedoor() { Swing(gameObject(), doorcloserot, animspeed); }

SNEAK_REFLECT(DrawerOpener, [](auto& r) {
  r.Field("isdraweropen", &DrawerOpener::isdraweropen);
  r.Field("draweropenpos", &DrawerOpener::draweropenpos);
  r.Field("drawerclosepos", &DrawerOpener::drawerclosepos);
  r.Field("animspeed", &DrawerOpener::animspeed);
  r.Field("myhghlighter", &DrawerOpener::myhghlighter);
  r.Field("isAnyTimeInteractedOrNot", &DrawerOpener::isAnyTimeInteractedOrNot);
  r.Method("toggledrawerstate", &DrawerOpener::toggledrawerstate);
});

SNEAK_REFLECT(KitchenCabnitOpener, [](auto& r) {
  r.Field("isCabnitOpen", &KitchenCabnitOpener::isCabnitOpen);
  r.Field("OpenCabnitrot", &KitchenCabnitOpener::OpenCabnitrot);
  r.Field("CloseCabnitrot", &KitchenCabnitOpener::CloseCabnitrot);
  r.Field("animspeed", &KitchenCabnitOpener::animspeed);
  r.Field("myhghlighter", &KitchenCabnitOpener::myhghlighter);
  r.Method("toggleCabnitstate", &KitchenCabnitOpener::toggleCabnitstate);
});

SNEAK_REFLECT(FridgeDoorOpener, [](auto& r) {
  r.Field("isFridgeDoorOpen", &FridgeDoorOpener::isFridgeDoorOpen);
  r.Field("OpenDoorRot", &FridgeDoorOpener::OpenDoorRot);
  r.Field("CloseDoorRot", &FridgeDoorOpener::CloseDoorRot);
  r.Field("animspeed", &FridgeDoorOpener::animspeed);
  r.Field("myhghlighter", &FridgeDoorOpener::myhghlighter);
  r.Method("toggleCabnitstate", &FridgeDoorOpener::toggleCabnitstate);
});

SNEAK_REFLECT(DoorOpener, [](auto& r) {
  r.Field("doorcloserot", &DoorOpener::doorcloserot);
  r.Field("dooropenrot", &DoorOpener::dooropenrot);
  r.Field("tag", &DoorOpener::tag);
  r.Field("tag2", &DoorOpener::tag2);
  r.Field("animspeed", &DoorOpener::animspeed);
  r.Method("opendoor", &DoorOpener::opendoor);
  r.Method("closedoor", &DoorOpener::closedoor);
});

SNEAK_REFLECT(OpenDoor, [](auto&) {});
