/*
 * Turns a press on a padlock wheel into a new digit for the padlock controller. Each frame Update
 * looks for a press that has just begun, casts a ray through that screen point, and calls Spin if
 * the ray hits this wheel. Spin turns the model, advances the digit, writes it to the controller's
 * row and asks for a check, so the lock can open on the very turn that completes the combination.
 */
#include "game/puzzles/SpinnerScript.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace PadlockSystem {

namespace {
// Long enough to reach anything on screen: a tap ray has no real end.
constexpr float kTapRayLength = 100000;
}  // namespace

// Replaces whatever the scene data holds for these two fields. The start digit of 1 must agree
// with the controller, whose Awake sets its four rows to 1.
void SpinnerScript::Awake() {
  spinnerNumber = 1;
  spinnerLimit = 9;
}

// Writes the point only when it returns true. The mouse is tested first and returns at once, so a
// press reported as both mouse and touch turns the wheel one step, not two.
bool SpinnerScript::PressedThisFrame(engine::Vec2& point) const {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (input.GetMouseButtonDown(0)) {
    point = input.mousePosition();
    return true;
  }
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began) {
    point = input.GetTouch(0).position;
    return true;
  }
  return false;
}

bool SpinnerScript::TapHitsMe(engine::Vec2 point) {
  // The ray goes through what the player sees: while the close-up is open that is its own camera, which
  // covers the main one; the main camera is only the fallback.
  engine::Camera* camera = engine::Camera::Rendering(world());
  if (!camera) camera = engine::Camera::main(world());
  if (!camera) return false;
  const engine::ViewRay ray = camera->ScreenPointToRay(point, engine::ui::Screen::Of(world()).size());
  engine::RaycastHit hit;
  auto& physics = world().GetSystem<engine::PhysicsWorld>();
  if (!physics.Raycast(engine::Ray(ray.origin, ray.direction), kTapRayLength, hit)) return false;
  // Only a hit on this very object counts; a hit on another object, even a child of the wheel, is
  // ignored.
  return hit.gameObject() == &gameObject();
}

void SpinnerScript::Update() {
  engine::Vec2 point;
  // The order matters: the first call fills the point that the second reads, and frames without a
  // press cast no ray.
  if (PressedThisFrame(point) && TapHitsMe(point)) Spin();
}

void SpinnerScript::Spin() {
  transform().Rotate({0, 0, kStepDegrees}, engine::Space::Self);
  // With a limit of 9, digit 8 is not above 8 and becomes 9, while 9 is above 8 and goes back to
  // 1. Zero never appears, which fits the combination's digits.
  spinnerNumber = spinnerNumber > spinnerLimit - 1 ? 1 : spinnerNumber + 1;
  if (!_padlockController) return;
  PadlockController& lock = *_padlockController;
  // The row must be written before the check, which reads all four rows. From 1111, one turn of
  // the row2 wheel makes the controller read 1211.
  switch (_row) {
    case PadlockRow::row1: lock.combinationRow1 = spinnerNumber; break;
    case PadlockRow::row2: lock.combinationRow2 = spinnerNumber; break;
    case PadlockRow::row3: lock.combinationRow3 = spinnerNumber; break;
    case PadlockRow::row4: lock.combinationRow4 = spinnerNumber; break;
  }
  lock.CheckCombination();
}

}  // namespace PadlockSystem

#include "engine/content/Reflect.h"

namespace PadlockSystem {
using PadlockRow = SpinnerScript::PadlockRow;
SNEAK_REFLECT_ENUM(PadlockRow, {{"row1", PadlockRow::row1},
                                {"row2", PadlockRow::row2},
                                {"row3", PadlockRow::row3},
                                {"row4", PadlockRow::row4}});
SNEAK_REFLECT(SpinnerScript, [](auto& r) {
  r.Field("_padlockController", &SpinnerScript::_padlockController);
  r.Field("spinnerNumber", &SpinnerScript::spinnerNumber);
  r.Field("spinnerLimit", &SpinnerScript::spinnerLimit);
  r.Field("_row", &SpinnerScript::_row);
});
}  // namespace PadlockSystem
