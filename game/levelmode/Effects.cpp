// The hazard, the launcher, the trail pulse, the sparks and the shells.

#include "engine/content/Reflect.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelmode/GamePlayHud.h"
#include "game/levelmode/HitParticles_Enabler.h"
#include "game/levelmode/LEvelFail.h"
#include "game/levelmode/LauncherMechanics_Handler.h"
#include "game/levelmode/ShellRemover_Handler.h"
#include "game/levelmode/TrailEffectManager.h"

// Gives a level's hazards, launcher, trail and short-lived debris their behaviour, mostly through
// routines that wait in game time and then act. The hazard takes the scene's HUD as it wakes,
// unless one is already set, and reports failing collisions to it. The trail keeps itself going,
// one step starting the next, while sparks and shells destroy their own object after a fixed wait.
// The components share no state with one another.
void LEvelFail::Awake() {
  if (!GP) GP = GamePlayHud::Find(gameObject().scene());
}

void LEvelFail::OnCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other = collision.gameObject();
  if (!other || !GP) return;
  // One matching tag is enough. Each such hit calls the HUD again, and each call starts its own
  // wait before the panel.
  if (other->CompareTag("Player") || other->CompareTag("PlayerT") || other->CompareTag("PlayerC")) {
    GP->ShowFailedDialog();
  }
}

void LauncherMechanics_Handler::rocketLauncher_Clicked() { StartRoutine(Fire()); }

engine::Routine LauncherMechanics_Handler::Fire() {
  if (fireRocket) fireRocket->Play();
  co_await engine::WaitForSeconds{0.5f};
  // Read after the wait, so the copy appears where the spawn point stands at that moment. With no
  // spawn point or no resource name, the press ends with the sound alone.
  engine::SceneObject* spawn = rocketSpawn_Point.Get();
  if (rocket.empty() || !spawn) co_return;
  // The copy keeps the template's own rotation, not the spawn point's.
  if (engine::SceneObject* copy = engine::content::InstantiateResource(rocket)) {
    copy->transform().SetPosition(spawn->transform().position());
  }
}

void TrailEffectManager::Start() {
  trailRender = GetComponent<engine::Trail>();
  showTrailEffect();
}

// Both routines end by calling this again, so the one call from Start keeps the pulse running.
void TrailEffectManager::showTrailEffect() { StartRoutine(isMoveUp ? Lengthen() : Shorten()); }

engine::Routine TrailEffectManager::Lengthen() {
  if (engine::Trail* trail = trailRender.Get()) {
    // A step either changes the time by 0.05 or flips the direction, so a turn takes a 0.1 s beat
    // of its own. Without a trail neither happens and the beat just repeats.
    if (trail->time < 0.1f) {
      trail->time += 0.05f;
    } else {
      isMoveUp = false;
    }
  }
  co_await engine::WaitForSeconds{0.1f};
  showTrailEffect();
}

engine::Routine TrailEffectManager::Shorten() {
  if (engine::Trail* trail = trailRender.Get()) {
    if (trail->time > 0.1f) {
      trail->time -= 0.05f;
    } else {
      isMoveUp = true;
    }
  }
  co_await engine::WaitForSeconds{0.1f};
  showTrailEffect();
}

void HitParticles_Enabler::Start() { StartRoutine(RemoveLater()); }

engine::Routine HitParticles_Enabler::RemoveLater() {
  co_await engine::WaitForSeconds{2};
  world().Destroy(&gameObject());
}

void ShellRemover_Handler::Awake() {
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    // A random push along the object's own forward axis, so shells thrown from one spot do not all
    // travel alike.
    const int force = engine::Random::Get().Range(40, 70);
    body->AddForce(transform().forward() * static_cast<float>(force));
  }
  StartRoutine(RemoveLater());
}

engine::Routine ShellRemover_Handler::RemoveLater() {
  co_await engine::WaitForSeconds{0.5f};
  world().Destroy(&gameObject());
}

SNEAK_REFLECT(LEvelFail, [](auto& r) { r.Field("GP", &LEvelFail::GP); });

SNEAK_REFLECT(LauncherMechanics_Handler, [](auto& r) {
  r.Field("rocketSpawn_Point", &LauncherMechanics_Handler::rocketSpawn_Point);
  r.Field("rocket", &LauncherMechanics_Handler::rocket);
  r.Field("fireRocket", &LauncherMechanics_Handler::fireRocket);
  r.Method("rocketLauncher_Clicked", &LauncherMechanics_Handler::rocketLauncher_Clicked);
});

SNEAK_REFLECT(TrailEffectManager, [](auto& r) {
  r.Field("trailRender", &TrailEffectManager::trailRender);
  r.Field("isMoveUp", &TrailEffectManager::isMoveUp);
  r.Method("showTrailEffect", &TrailEffectManager::showTrailEffect);
});

SNEAK_REFLECT(HitParticles_Enabler, [](auto&) {});
SNEAK_REFLECT(ShellRemover_Handler, [](auto&) {});
