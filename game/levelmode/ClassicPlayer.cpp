// The classic levels' player vehicle, its rockets and the HUD's top line.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "game/levelmode/ClassicLevelInfo.h"
#include "game/levelmode/ClassicVehicle.h"
#include "game/levelmode/RocketFlight.h"
#include "game/levelmode/ShellRemover_Handler.h"

namespace {
// Heading in degrees around the vertical axis: +Z is 0, +X is 90, -X is -90. Height is ignored.
float YawOf(engine::Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

// Returns null for an empty name or a failed load, so effects are optional and callers may ignore
// the result.
engine::SceneObject* Spawn(const std::string& resource, engine::Vec3 at) {
  if (resource.empty()) return nullptr;
  engine::SceneObject* o = engine::content::InstantiateResource(resource);
  if (o) o->transform().SetPosition(at);
  return o;
}
}  // namespace

void ClassicVehicle::Start() {
  // A body wired in the scene wins; otherwise the one on this object is used.
  if (!body) body = GetComponent<engine::Rigidbody>();
  ApplyForm();
}

void ClassicVehicle::FixedUpdate() {
  engine::Rigidbody* b = body.Get();
  if (!b || b->isKinematic) return;  // held by a tutorial
  const engine::Vec2 stick = engine::InputSystem::Of(world()).GetMove();
  float yaw = 0;
  if (cameraObject) {
    const engine::Vec3 f = cameraObject->transform().forward();
    // A camera looking straight up or down has no usable heading, so yaw stays 0 and the stick
    // follows the world axes.
    if (f.x * f.x + f.z * f.z > 1e-6f) yaw = YawOf(f);
  }
  // Caps diagonals: a stick at (1, 1) has length 1.41 but drives no faster than (0, 1).
  const float amount = std::min(1.0f, glm::length(stick));
  const engine::Vec3 v = b->velocity();
  if (amount < 0.05f) {
    // Stops sideways motion at once but keeps the vertical speed, so a fall goes on.
    b->SetVelocity({0, v.y, 0});
    b->SetAngularVelocity({0, 0, 0});
    return;
  }
  const engine::Quat turn = glm::angleAxis(glm::radians(yaw), engine::Vec3{0, 1, 0});
  // Stick up means away from the camera: with yaw 90, (0, 1) becomes +X. The dead zone above
  // guarantees a non-zero vector to normalize.
  const engine::Vec3 dir = glm::normalize(turn * engine::Vec3{stick.x, 0, stick.y});
  const float speed = (isRobot ? robotSpeed : carSpeed) * amount;
  b->SetVelocity({dir.x * speed, v.y, dir.z * speed});
  // The heading is set directly below, so any spin picked up from collisions is cancelled.
  b->SetAngularVelocity({0, 0, 0});
  // Turn towards the way it goes, upright.
  const float dt = world().time().fixedDeltaTime();
  const float current = YawOf(transform().forward());
  // Takes the short way round: from 170 to -170 the raw difference is -340, which becomes +20.
  float delta = std::remainder(YawOf(dir) - current, 360.0f);
  // `turnSpeed` is in degrees per second, so this limits the turn of one physics step.
  delta = std::clamp(delta, -turnSpeed * dt, turnSpeed * dt);
  transform().SetRotation(glm::angleAxis(glm::radians(current + delta), engine::Vec3{0, 1, 0}));
}

void ClassicVehicle::Transform() {
  // Flipped first, because both PlayTransform and ApplyForm read it as the new form.
  isRobot = !isRobot;
  PlayTransform();
  // Also ends a kinematic hold, so FixedUpdate drives the vehicle again after a change of form.
  if (engine::Rigidbody* b = body.Get()) b->SetKinematic(false);
  ApplyForm();
}

void ClassicVehicle::PlayTransform() {
  engine::Animation* animation = transformAnimation.Get();
  if (!animation || !animation->Play(transformClip)) return;
  engine::AnimationState* state = animation->State(transformClip);
  // One clip serves both ways: into the car it plays forwards from 0, into the robot backwards
  // from its end. Time and speed have to change together, since playing backwards from 0 would
  // leave nothing to show.
  state->speed = isRobot ? -1.0f : 1.0f;
  state->time = isRobot ? state->length() : 0.0f;
}

void ClassicVehicle::ApplyForm() {
  if (carModel) carModel->SetActive(!isRobot);
  if (robotModel) robotModel->SetActive(isRobot);
  // The tag goes on the root object, where RocketFlight looks for both names to let rockets pass
  // through the player.
  gameObject().root().SetTag(isRobot ? "Player" : "PlayerCar");
}

// Only the robot can strike. Every target within reach and not behind is hit, not just the nearest
// one.
void ClassicVehicle::Strike() {
  if (!isRobot) return;
  const engine::Vec3 p = transform().position();
  const engine::Vec3 f = transform().forward();
  for (engine::SceneObject* target : world().FindGameObjectsWithTag("Target")) {
    const engine::Vec3 d = target->transform().position() - p;
    // Reach is measured on the ground plane, so height doesn't count against it. A negative dot
    // product means the target lies behind.
    if (glm::length(engine::Vec3{d.x, 0, d.z}) > reach || glm::dot(d, f) < 0) continue;
    Spawn(hitResource, target->transform().position());
    target->SetActive(false);
  }
}

// Leaves a shell at the launch point, before the rocket has moved.
void RocketFlight::Start() { Spawn(shellResource, transform().position()); }

void RocketFlight::Update() {
  if (burst_) return;
  transform().SetPosition(transform().position() + transform().forward() * speed * world().time().deltaTime());
}

// Passes through triggers, spent shells and the player; anything else ends the flight, whether or
// not it is a target.
void RocketFlight::OnTriggerEnter(engine::Collider& other) {
  if (burst_ || other.isTrigger) return;
  engine::SceneObject& hit = other.gameObject();
  if (hit.GetComponent<ShellRemover_Handler>()) return;  // spent shells, its own among them, fly through
  if (hit.root().CompareTag("PlayerCar") || hit.root().CompareTag("Player")) return;  // leaving the launcher
  // Set before the rocket is destroyed, so another contact in the meantime can't burst it twice.
  burst_ = true;
  Spawn(hitResource, transform().position());
  // Looks at the struck collider's own object, not its root, so the "Target" tag must sit on the
  // same object as the collider.
  if (hit.CompareTag("Target")) hit.SetActive(false);
  world().Destroy(&gameObject());
}

void ClassicLevelInfo::Start() {
  if (levelText) {
    // The stored level counts from 0, so a stored 0 reads "Level 1".
    levelText->SetText("Mode " + std::to_string(engine::Prefs::GetInt("Mode", 1)) + " - Level " +
                       std::to_string(engine::Prefs::GetInt("selectedLevel", 0) + 1));
  }
}

void ClassicLevelInfo::Update() {
  const int coins = engine::Prefs::GetInt("Coins", 0);
  // The shown value starts at -1, so a balance of 0 is still written the first time. After that
  // the text is rebuilt only when the number changes.
  if (coins != shownCoins_ && coinsText) {
    shownCoins_ = coins;
    coinsText->SetText("Coins: " + std::to_string(coins));
  }
  const int mode = engine::Prefs::GetInt("Mode", 1);
  // The mode is appended to the 0, so mode 2 reads "clearLevelsMode02".
  const int cleared = engine::Prefs::GetInt("clearLevelsMode0" + std::to_string(mode), 0);
  if (cleared != shownCleared_ && clearedText) {
    shownCleared_ = cleared;
    clearedText->SetText("Levels cleared: " + std::to_string(cleared));
  }
}

SNEAK_REFLECT(ClassicVehicle, [](auto& r) {
  r.Field("body", &ClassicVehicle::body);
  r.Field("cameraObject", &ClassicVehicle::cameraObject);
  r.Field("carModel", &ClassicVehicle::carModel);
  r.Field("robotModel", &ClassicVehicle::robotModel);
  r.Field("transformAnimation", &ClassicVehicle::transformAnimation);
  r.Field("transformClip", &ClassicVehicle::transformClip);
  r.Field("carSpeed", &ClassicVehicle::carSpeed);
  r.Field("robotSpeed", &ClassicVehicle::robotSpeed);
  r.Field("turnSpeed", &ClassicVehicle::turnSpeed);
  r.Field("reach", &ClassicVehicle::reach);
  r.Field("hitResource", &ClassicVehicle::hitResource);
  r.Field("isRobot", &ClassicVehicle::isRobot);
  r.Method("Transform", &ClassicVehicle::Transform);
  r.Method("Kick", &ClassicVehicle::Kick);
  r.Method("Punch", &ClassicVehicle::Punch);
});

SNEAK_REFLECT(RocketFlight, [](auto& r) {
  r.Field("speed", &RocketFlight::speed);
  r.Field("shellResource", &RocketFlight::shellResource);
  r.Field("hitResource", &RocketFlight::hitResource);
});

SNEAK_REFLECT(ClassicLevelInfo, [](auto& r) {
  r.Field("levelText", &ClassicLevelInfo::levelText);
  r.Field("coinsText", &ClassicLevelInfo::coinsText);
  r.Field("clearedText", &ClassicLevelInfo::clearedText);
});
