#include "game/ai/DogHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/core/PlayerController.h"
#include "game/interaction/Inventory.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void DogHandler::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& visitor = other.gameObject();
  if (!visitor.GetComponentInParent<PlayerController>()) return;
  if (!Inventory::Instance().ContainsItem(InventoryItemName::DogFood)) {
    Alarm();
  } else {
    Feed(visitor);
  }
}

// The volume stays armed: every later visit without food calls him again (he ignores it while he chases).
void DogHandler::Alarm() {
  FatherHandler& father = FatherHandler::Instance();
  father.GoForPlayer(father.gameObject().GetComponentInChildren<FieldOfView>());
  ShortTermInfo::Instance().ShowInformation("Your father is coming be aware.");
}

void DogHandler::Feed(engine::SceneObject& visitor) {
  if (dogfood) dogfood->SetActive(true);
  HintHandler::Instance().CompleteHint(6);
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Play("Simple");
  if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  Inventory& inventory = Inventory::Instance();
  if (auto food = inventory.FirstItem(InventoryItemName::DogFood)) inventory.RemoveItem(food);
  ShortTermInfo::Instance().ShowInformation("Dogs are now calm.");
  engine::Log::Info("{}", visitor.name());
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(DogHandler, [](auto& r) { r.Field("dogfood", &DogHandler::dogfood); });
