/*
 * Polls the two chores every frame and shows the one in progress on a shared panel. It keeps no
 * progress of its own: the dirt level and the picked flags belong to the chore objects. The car
 * wash takes precedence, and the trash is counted only when no washing is going on.
 */
#include "game/chores/ChoreProgress.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/chores/CleanableObject.h"
#include "game/chores/Trash.h"
#include "game/chores/TrashHandler.h"

float ChoreProgress::WashProgress(float remainingDirt, float minimumDirt) {
  const float span = 1 - minimumDirt;
  // A threshold of 1 or more leaves no span to divide by, so the result is simply done or not
  // done.
  if (span <= 0) return remainingDirt <= minimumDirt ? 1.0f : 0.0f;
  // With a threshold of 0.1, remaining dirt of 0.55 gives 0.45 / 0.9, or half. The clamp covers
  // dirt that has dropped below the threshold.
  return std::clamp((1 - remainingDirt) / span, 0.0f, 1.0f);
}

void ChoreProgress::Update() {
  // A chore is out while its things show: the dirty car in the front yard, or the trash in the garden.
  CleanableObject* dirt = car.Get();
  TrashHandler* trash = trashHandler.Get();
  const bool washing = dirt && dirt->gameObject().activeInHierarchy() && !dirt->isCleaned;
  int pieces = 0, picked = 0;
  bool anyShown = false;  // the pieces' parent shows only during the chore
  if (!washing && trash) {
    for (const auto& t : trash->trashes) {
      // Pieces that no longer exist drop out of both the count and the total.
      if (!t) continue;
      ++pieces;
      picked += t->isPicked ? 1 : 0;
      anyShown = anyShown || t->gameObject().activeInHierarchy();
    }
  }
  const bool collecting = anyShown && picked < pieces;
  const bool shown = washing || collecting;
  // Switched only on a change, not every frame.
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
  if (!shown) return;

  float progress = 0;
  std::string text;
  if (washing) {
    progress = WashProgress(dirt->remainingDirt, dirt->minimumDirt);
    text = "Wash the mud off the car: press Spray and sweep the water over it (" +
           std::to_string(static_cast<int>(progress * 100)) + " %)";
  } else {
    // Collecting requires picked to be less than pieces, so the total is above 0 here.
    progress = pieces > 0 ? static_cast<float>(picked) / static_cast<float>(pieces) : 1.0f;
    text = "Put the trash in the bin: look at a piece and press the hand (" + std::to_string(picked) + " of " +
           std::to_string(pieces) + ")";
  }
  if (label && label->text() != text) label->SetText(text);
  if (fill) fill->SetFillAmount(progress);
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ChoreProgress, [](auto& r) {
  r.Field("car", &ChoreProgress::car);
  r.Field("trashHandler", &ChoreProgress::trashHandler);
  r.Field("panel", &ChoreProgress::panel);
  r.Field("label", &ChoreProgress::label);
  r.Field("fill", &ChoreProgress::fill);
});
