#pragma once

// The scene supplies: the car wash (`washBtn` the spray button, `mop`, `simpleCar` the car as normally shown,
// `washCar` the dirty washable car, `car` its CleanableObject), the garden trash (`trash` the pieces' parent,
// `trashCan`, `trashHandler`), the four watching figures (`motherCarWash`, `motherTrash`, `fatherCarWash`,
// `fatherTrash`, all hidden at the start), the parents (`fatherObj`, `motherObj`), where the child stands for
// each chore (`carWashPlayerPosition`, `trashPlayerPosition`), the child (`playerTransform`), the dogs
// (`dogHandlers`) and whatever is to vanish when the chore begins (`disableThese`). Put the handler on an object
// of its own: the sequence hides the parents, and a routine ends with its host.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CleanableObject;
class TrashHandler;
class DogHandler;

// What happens after a catch: the parents vanish and the dogs fall quiet, two messages explain it, the child is
// put to a chore (washing the car and picking up the trash by turns, remembered in "PunishCount" across
// launches) watched by a figure of the parent who caught it, and once the chore is done the level fails.
class PunishmentHandler : public engine::Component {
  SNEAK_COMPONENT(PunishmentHandler)
 public:
  static constexpr float kMessageSeconds = 4.0f;

  engine::Ref<engine::SceneObject> washBtn;
  engine::Ref<engine::SceneObject> mop;
  engine::Ref<engine::SceneObject> simpleCar;
  engine::Ref<engine::SceneObject> washCar;
  engine::Ref<engine::SceneObject> trash;
  engine::Ref<engine::SceneObject> trashCan;
  engine::Ref<CleanableObject> car;
  engine::Ref<TrashHandler> trashHandler;
  engine::Ref<engine::SceneObject> motherCarWash;
  engine::Ref<engine::SceneObject> motherTrash;
  engine::Ref<engine::SceneObject> fatherCarWash;
  engine::Ref<engine::SceneObject> fatherTrash;
  engine::Ref<engine::SceneObject> fatherObj;
  engine::Ref<engine::SceneObject> motherObj;
  engine::Ref<engine::SceneObject> carWashPlayerPosition;
  engine::Ref<engine::SceneObject> trashPlayerPosition;
  engine::Ref<engine::SceneObject> playerTransform;
  std::vector<engine::Ref<DogHandler>> dogHandlers;
  std::vector<engine::Ref<engine::SceneObject>> disableThese;

  // Which parent made the catch; each parent sets it just before starting the sequence.
  static inline bool caughtByMother = false;
  // The preference key: 1 when the last chore given was the car wash.
  static constexpr std::string_view PunishCount = "PunishCount";

  void Awake() override;

  // The sequence, a routine on game time hosted by this handler.
  engine::Routine GivePunishment();
  // Starts the sequence here; a second catch while it runs (both parents in the same moment) starts nothing.
  void StartPunishment();

  bool isPunishing() const { return punishing_; }

 private:
  void SetPunishmentVisibility(bool isActive);
  void AssignPunishment(bool isCarCleaning);
  void ToggleCarWashPunishment(bool caughtByMother);
  void ToggleTrashPunishment(bool caughtByMother);
  void PlacePlayer(const engine::Ref<engine::SceneObject>& spot);
  bool ChoreDone(bool isCarCleaning) const;

  bool punishing_ = false;
};
