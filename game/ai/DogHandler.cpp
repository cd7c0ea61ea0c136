/*
 * Reacts to the player entering the dogs' trigger, with the inventory deciding the outcome.
 * Without dog food the figures bark and the Father is sent chasing; with it they are fed and the
 * trigger is switched off. Both paths share barkLeft_, which Update() counts down to end the
 * barking.
 */
#include "game/ai/DogHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/core/PlayerController.h"
#include "game/interaction/Inventory.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void DogHandler::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& visitor = other.gameObject();
  // Searches upwards, since the collider that entered may sit on a child of the player's object.
  if (!visitor.GetComponentInParent<PlayerController>()) return;
  if (!Inventory::Instance().ContainsItem(InventoryItemName::DogFood)) {
    Alarm();
  } else {
    Feed(visitor);
  }
}

// The volume stays armed: every later visit without food calls him again (he ignores it while he chases).
void DogHandler::Alarm() {
  TellTheDogs("Barking", true);
  // Restarts the countdown instead of adding to it: a second alarm 2 seconds after the first ends
  // the barking at 5 seconds, not 6.
  barkLeft_ = kBarkSeconds;
  FatherHandler& father = FatherHandler::Instance();
  // GoForPlayer doubles the view radius it is given, but returns before that during a chase or
  // after a catch, so repeated alarms don't keep doubling it.
  father.GoForPlayer(father.gameObject().GetComponentInChildren<FieldOfView>());
  ShortTermInfo::Instance().ShowInformation("Your father is coming be aware.");
}

void DogHandler::Feed(engine::SceneObject& visitor) {
  if (dogfood) dogfood->SetActive(true);
  HintHandler::Instance().CompleteHint(6);
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Play("Simple");
  // Stops a countdown left from an earlier alarm, so Update() has nothing more to end.
  barkLeft_ = 0;
  TellTheDogs("Barking", false);
  TellTheDogs("Fed", true);
  // Keeps the calm lasting: with the trigger off, later visits neither raise the alarm nor use up
  // more food.
  if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  Inventory& inventory = Inventory::Instance();
  if (auto food = inventory.FirstItem(InventoryItemName::DogFood)) inventory.RemoveItem(food);
  ShortTermInfo::Instance().ShowInformation("Dogs are now calm.");
  engine::Log::Info("{}", visitor.name());
}

void DogHandler::Update() {
  if (barkLeft_ <= 0) return;
  barkLeft_ -= world().time().deltaTime();
  // Reached with zero or less just once per alarm, as the check at the top then returns early.
  if (barkLeft_ <= 0) TellTheDogs("Barking", false);
}

void DogHandler::TellTheDogs(const char* parameter, bool value) {
  engine::Animator* own = GetComponent<engine::Animator>();
  for (engine::Animator* animator : gameObject().GetComponentsInChildren<engine::Animator>()) {
    // Skips this object's own animator, which Feed() drives by state name, and figures that lack
    // the parameter.
    if (animator != own && animator->HasParameter(parameter)) animator->SetBool(parameter, value);
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(DogHandler, [](auto& r) { r.Field("dogfood", &DogHandler::dogfood); });
