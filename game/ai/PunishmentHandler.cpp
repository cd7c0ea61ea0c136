#include "game/ai/PunishmentHandler.h"

#include <cmath>

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/ai/DogHandler.h"
#include "game/chores/CleanableObject.h"
#include "game/chores/TrashHandler.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/puzzles/ShortTermInfo.h"

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void PunishmentHandler::Awake() { caughtByMother = false; }

void PunishmentHandler::StartPunishment() {
  if (punishing_) return;
  StartRoutine(GivePunishment());
}

engine::Routine PunishmentHandler::GivePunishment() {
  // A child who has already reached the finish got away: a parent who runs it down on the street afterwards
  // (the dogs' alarm sends the Father after it) no longer turns the won level into a lost one.
  if (UIHandler* hud = UIHandler::Instance.Get(); hud && hud->isLevelComplete()) co_return;
  punishing_ = true;
  // The parent who made the catch stays where the child can see him (with his "!") through the first message,
  // so that it is plain who it was; the other one goes at once, so that nobody else comes running.
  const bool byMother = caughtByMother;
  SetShown(byMother ? fatherObj : motherObj, false);
  for (const engine::Ref<DogHandler>& dog : dogHandlers) {
    if (!dog) continue;
    if (engine::Collider* c = dog->GetComponent<engine::Collider>()) c->SetEnabled(false);
  }

  ShortTermInfo::Instance().ShowInformation("You were caught while escaping.");
  co_await engine::WaitForSeconds{kMessageSeconds};
  SetShown(byMother ? motherObj : fatherObj, false);
  ShortTermInfo::Instance().ShowInformation("You need to complete this punishment to try again.");
  co_await engine::WaitForSeconds{kMessageSeconds};

  for (const engine::Ref<engine::SceneObject>& o : disableThese) SetShown(o, false);
  SetPunishmentVisibility(false);

  // The chores take turns, across level runs and launches: a fresh install washes the car first.
  const int last = engine::Prefs::GetInt(PunishCount, 0);
  engine::Prefs::SetInt(PunishCount, last != 1 ? 1 : 0);
  const bool isCarCleaning = engine::Prefs::GetInt(PunishCount, 0) == 1;
  AssignPunishment(isCarCleaning);
  ShortTermInfo::Instance().ShowInformation(isCarCleaning ? "Clean this car."
                                                          : "Pick up all the trash from the garden.");

  engine::WaitUntil done{[this, isCarCleaning] { return ChoreDone(isCarCleaning); }};
  if (!ChoreDone(isCarCleaning)) co_await done;

  ShortTermInfo::Instance().ShowInformation("Try Again.");
  if (UIHandler* hud = UIHandler::Instance.Get()) hud->LevelFailed();
}

// A chore whose pieces the scene forgot cannot be finished by the player: it counts as done, so the level
// still fails instead of leaving the child stuck at the chore.
bool PunishmentHandler::ChoreDone(bool isCarCleaning) const {
  if (isCarCleaning) return !car || car->isCleaned;
  return !trashHandler || trashHandler->CheckTrashPicked();
}

void PunishmentHandler::SetPunishmentVisibility(bool isActive) {
  for (const auto* figure : {&motherCarWash, &motherTrash, &fatherCarWash, &fatherTrash}) SetShown(*figure, isActive);
}

void PunishmentHandler::AssignPunishment(bool isCarCleaning) {
  if (isCarCleaning) {
    ToggleCarWashPunishment(caughtByMother);
    SetShown(washBtn, true);
    SetShown(mop, true);
    SetShown(simpleCar, false);
    SetShown(washCar, true);
  } else {
    ToggleTrashPunishment(caughtByMother);
    SetShown(trash, true);
    SetShown(trashCan, true);
  }
}

void PunishmentHandler::ToggleCarWashPunishment(bool byMother) {
  SetShown(byMother ? motherCarWash : fatherCarWash, true);
  PlacePlayer(carWashPlayerPosition);
}

void PunishmentHandler::ToggleTrashPunishment(bool byMother) {
  SetShown(byMother ? motherTrash : fatherTrash, true);
  PlacePlayer(trashPlayerPosition);
}

// The character controller is told as well, so that it does not carry a fall speed to the new spot. The camera
// turns round behind the child at once: brought to the chore, the player looks at it, not at the wall the
// child was caught in front of.
void PunishmentHandler::PlacePlayer(const engine::Ref<engine::SceneObject>& spot) {
  if (!playerTransform || !spot) return;
  const engine::Vec3 position = spot->transform().position();
  const engine::Quat rotation = spot->transform().rotation();
  if (auto* controller = playerTransform->GetComponent<engine::CharacterController>()) controller->Teleport(position);
  playerTransform->transform().SetPositionAndRotation(position, rotation);
  auto* child = playerTransform->GetComponent<PlayerController>();
  if (engine::ThirdPersonCamera* camera = child ? child->thirdPersonCamera.Get() : nullptr) {
    const engine::Vec3 f = spot->transform().forward();
    if (std::abs(f.x) + std::abs(f.z) > 1e-5f) camera->SetHorizontalLook(glm::degrees(std::atan2(f.x, f.z)));
    camera->SnapToTarget();
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(PunishmentHandler, [](auto& r) {
  r.Field("washBtn", &PunishmentHandler::washBtn);
  r.Field("mop", &PunishmentHandler::mop);
  r.Field("simpleCar", &PunishmentHandler::simpleCar);
  r.Field("washCar", &PunishmentHandler::washCar);
  r.Field("trash", &PunishmentHandler::trash);
  r.Field("trashCan", &PunishmentHandler::trashCan);
  r.Field("car", &PunishmentHandler::car);
  r.Field("trashHandler", &PunishmentHandler::trashHandler);
  r.Field("motherCarWash", &PunishmentHandler::motherCarWash);
  r.Field("motherTrash", &PunishmentHandler::motherTrash);
  r.Field("fatherCarWash", &PunishmentHandler::fatherCarWash);
  r.Field("fatherTrash", &PunishmentHandler::fatherTrash);
  r.Field("fatherObj", &PunishmentHandler::fatherObj);
  r.Field("motherObj", &PunishmentHandler::motherObj);
  r.Field("carWashPlayerPosition", &PunishmentHandler::carWashPlayerPosition);
  r.Field("trashPlayerPosition", &PunishmentHandler::trashPlayerPosition);
  r.Field("playerTransform", &PunishmentHandler::playerTransform);
  r.Field("dogHandlers", &PunishmentHandler::dogHandlers);
  r.Field("disableThese", &PunishmentHandler::disableThese);
  r.Method("StartPunishment", &PunishmentHandler::StartPunishment);
});
