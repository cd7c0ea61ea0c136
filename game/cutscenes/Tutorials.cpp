// The one-time tutorial prompts of the classic levels.

#include "engine/anim/Animator.h"
#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cutscenes/Fight_Tutorial.h"
#include "game/cutscenes/Tutorial_Show_Enabler.h"

namespace {
// Both prompts share this one flag; a missing entry reads as 0, meaning not done yet.
bool TutorialDone() { return engine::Prefs::GetInt("Tutorial_Done", 0) == 1; }

// Does nothing for an unset reference or an object without an Animator, so a scene may leave a
// prompt unwired.
void SetAnimatorEnabled(const engine::Ref<engine::SceneObject>& object, bool enabled) {
  if (!object) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetEnabled(enabled);
}
}  // namespace

void Fight_Tutorial::Start() {
  if (TutorialDone()) gameObject().SetActive(false);
}

void Fight_Tutorial::OnTriggerEnter(engine::Collider& other) {
  // The tag is read from the root because the collider that enters may sit on a child of the
  // robot.
  if (other.gameObject().root().CompareTag("Player")) StartRoutine(Pulse());
}

// Runs both prompts together, and records completion only after the two seconds are over: if the
// routine is cut short, the flag stays unset and the prompt comes back.
engine::Routine Fight_Tutorial::Pulse() {
  SetAnimatorEnabled(kick, true);
  SetAnimatorEnabled(puch, true);
  co_await engine::WaitForSeconds{2};
  SetAnimatorEnabled(kick, false);
  SetAnimatorEnabled(puch, false);
  // Start reads this flag in both tutorial classes, so it also retires the vehicle prompt the next
  // time one starts.
  engine::Prefs::SetInt("Tutorial_Done", 1);
}

void Tutorial_Show_Enabler::Start() {
  if (TutorialDone()) gameObject().SetActive(false);
}

void Tutorial_Show_Enabler::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().root().CompareTag("PlayerCar")) return;
  // A wired car takes precedence even if another one drove in; only an empty reference falls back
  // to the body of the entering collider.
  engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : other.attachedRigidbody();
  if (body) body->SetKinematic(true);
  SetAnimatorEnabled(transformButton, true);
}

SNEAK_REFLECT(Fight_Tutorial, [](auto& r) {
  r.Field("kick", &Fight_Tutorial::kick);
  r.Field("puch", &Fight_Tutorial::puch);
  r.Field("robot", &Fight_Tutorial::robot);
});

SNEAK_REFLECT(Tutorial_Show_Enabler, [](auto& r) {
  r.Field("transformButton", &Tutorial_Show_Enabler::transformButton);
  r.Field("car", &Tutorial_Show_Enabler::car);
});
