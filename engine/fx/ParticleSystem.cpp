#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleColliders.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// A bounced particle is lifted this far off the surface so that its next step does not hit it again at once.
constexpr float kSkin = 1e-3f;
}  // namespace

void ParticleSystem::Awake() {
  random_.Seed(useAutoRandomSeed ? world().random().NextU64() : randomSeed);
  seeded_ = true;
}

// Playing on awake waits for the first frame, so code that adds a system and then sets it up (or turns
// playOnAwake off) is heard before anything is emitted.
void ParticleSystem::OnEnable() { playOnAwakePending_ = true; }

void ParticleSystem::Update() {
  if (playOnAwakePending_) {
    playOnAwakePending_ = false;
    if (playOnAwake) Play();
  }
  Simulate(Time::Get().deltaTime());
}

void ParticleSystem::Play() {
  if (playing_) return;
  if (!seeded_) Awake();
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  burstsFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// What does not fit under maxParticles is not emitted (a scene event may ask for any number).
void ParticleSystem::Emit(int count) {
  const int room = maxParticles - static_cast<int>(particles_.size());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec3 localPos{0, 0, 0};
  Vec3 localDir = math::kForward;
  if (shape.enabled) {
    // One point of the unit disc gives both where the particle starts and how far out it leans: particles
    // from the rim leave at the cone's full angle, those from the centre straight ahead.
    const Vec2 d = random_.insideUnitCircle();
    const float r = glm::length(d);
    localPos = Vec3(d * shape.radius, 0);
    const float tilt = glm::radians(shape.angle) * r;
    const Vec2 outward = r > 1e-6f ? d / r : Vec2(0, 0);
    localDir = Vec3(outward * std::sin(tilt), std::cos(tilt));
  }
  const Transform& t = transform();
  Particle p;
  p.position = t.TransformPoint(localPos);
  p.velocity = t.TransformDirection(localDir) * startSpeed;
  p.lifetime = startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Emission(float dt) {
  if (!emitting_) return;
  const float cycle = std::max(duration, 0.05f);  // a zero-length cycle would loop forever
  float remaining = dt;
  do {
    const float step = std::min(remaining, std::max(cycle - time_, 0.0f));
    time_ += step;
    remaining -= step;
    rateCarry_ += static_cast<double>(rateOverTime) * step;
    // Frame times summed in float fall a hair short. What is due beyond the most the system may hold is dropped.
    const double due = std::floor(rateCarry_ + 1e-4);
    rateCarry_ = std::max(0.0, rateCarry_ - due);
    Emit(due >= static_cast<double>(maxParticles) ? maxParticles : static_cast<int>(due));
    FireBursts();
    if (time_ < cycle) return;
    if (!looping) {
      emitting_ = false;
      return;
    }
    time_ = 0;
    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
  } while (remaining > 0);
}

// Each burst fires its cycles once per cycle of the system, as soon as the cycle's time reaches them.
void ParticleSystem::FireBursts() {
  burstsFired_.resize(bursts.size(), 0);
  for (size_t i = 0; i < bursts.size(); ++i) {
    const Burst& b = bursts[i];
    int& fired = burstsFired_[i];
    while (fired < b.cycles && b.time + static_cast<float>(fired) * b.repeatInterval <= time_) {
      if (b.count <= 0 || particleCount() >= maxParticles) {
        // Nothing more can be emitted this frame: the cycles due now count as fired without a turn each.
        const double due = b.repeatInterval > 0 ? std::floor((time_ - b.time) / b.repeatInterval) + 1 : b.cycles;
        fired = due >= b.cycles ? b.cycles : std::max(fired + 1, static_cast<int>(due));
        break;
      }
      Emit(b.count);
      ++fired;
    }
  }
}

void ParticleSystem::Fly(float dt) {
  ParticleColliders* colliders = nullptr;
  if (collision.enabled) colliders = &world().GetSystem<ParticleCollisionSystem>().colliders();
  const Vec3 gravity{0, -kGravity * gravityModifier, 0};
  SceneObject* self = &gameObject();
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    const Vec3 to = p.position + p.velocity * dt;
    ParticleHit hit;
    if (colliders && colliders->Cast(p.position, to, collision.collidesWith, self, hit)) {
      hits_.push_back({hit.object, {hit.point, hit.normal, p.velocity, Ref<SceneObject>(hit.object)}});
      if (collision.lifetimeLoss >= 1) continue;
      p.age += collision.lifetimeLoss * p.lifetime;
      if (p.age >= p.lifetime) continue;
      const Vec3 along = glm::dot(p.velocity, hit.normal) * hit.normal;
      p.velocity = (p.velocity - along) - along * collision.bounce;
      p.position = hit.point + hit.normal * kSkin;
    } else {
      p.position = to;
    }
    particles_[alive++] = p;
  }
  particles_.resize(alive);
}

void ParticleSystem::Simulate(float dt) {
  hits_.clear();
  if (dt < 0) dt = 0;
  if (playing_) Emission(dt);
  if (dt > 0 && !particles_.empty()) Fly(dt);
  // A finished non-looping cycle counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
  if (collision.sendCollisionMessages && !hits_.empty()) Deliver();
}

void ParticleSystem::Deliver() {
  // One message per object hit this frame, in the order they were first hit.
  std::vector<Ref<SceneObject>> objects;
  for (const Hit& h : hits_) {
    Ref<SceneObject> r(h.object);
    if (std::find(objects.begin(), objects.end(), r) == objects.end()) objects.push_back(r);
  }
  Ref<SceneObject> self(&gameObject());
  auto tell = [](SceneObject& listener, SceneObject& about) {
    std::vector<Ref<Component>> components;
    for (const auto& c : listener.components()) components.emplace_back(c.get());
    for (const Ref<Component>& c : components) {
      if (c && !c->IsDestroying()) c->OnParticleCollision(about);
    }
  };
  for (const Ref<SceneObject>& other : objects) {
    if (self && other) tell(*self, *other);
    if (self && other) tell(*other, *self);
  }
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const Hit& h : hits_) {
    if (h.event.colliderObject.Get() == &other) out.push_back(h.event);
  }
  return static_cast<int>(out.size());
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other, std::span<ParticleCollisionEvent> out) const {
  size_t n = 0;
  for (const Hit& h : hits_) {
    if (n == out.size()) break;
    if (h.event.colliderObject.Get() == &other) out[n++] = h.event;
  }
  return static_cast<int>(n);
}

namespace {
const content::AutoRegister kParticleRecords{[] {
  auto& registry = content::TypeRegistry::Global();
  registry.Register<ParticleSystem::Burst>("ParticleSystemBurst", [](auto& r) {
    r.Field("time", &ParticleSystem::Burst::time);
    // As many as a system may hold, fired at most a thousand times a cycle; 0 s apart fires every cycle at once.
    r.Field("count", &ParticleSystem::Burst::count, content::Range{0, 10000});
    r.Field("cycles", &ParticleSystem::Burst::cycles, content::Range{0, 1000});
    r.Field("repeatInterval", &ParticleSystem::Burst::repeatInterval, content::Range{0, 3600});
  });
  registry.Register<ParticleSystem::Shape>("ParticleSystemShape", [](auto& r) {
    r.Field("enabled", &ParticleSystem::Shape::enabled);
    r.Field("angle", &ParticleSystem::Shape::angle);
    r.Field("radius", &ParticleSystem::Shape::radius);
  });
  registry.Register<ParticleSystem::CollisionModule>("ParticleSystemCollision", [](auto& r) {
    r.Field("enabled", &ParticleSystem::CollisionModule::enabled);
    r.Mask("collidesWith", &ParticleSystem::CollisionModule::collidesWith);
    r.Field("bounce", &ParticleSystem::CollisionModule::bounce);
    r.Field("lifetimeLoss", &ParticleSystem::CollisionModule::lifetimeLoss);
    r.Field("sendCollisionMessages", &ParticleSystem::CollisionModule::sendCollisionMessages);
  });
}};
}  // namespace

SNEAK_REFLECT(ParticleSystem, [](auto& r) {
  r.Field("looping", &ParticleSystem::looping);
  r.Field("duration", &ParticleSystem::duration);
  r.Field("playOnAwake", &ParticleSystem::playOnAwake);
  r.Field("startLifetime", &ParticleSystem::startLifetime);
  r.Field("startSpeed", &ParticleSystem::startSpeed);
  r.Field("gravityModifier", &ParticleSystem::gravityModifier);
  r.Field("startSize", &ParticleSystem::startSize);
  r.Field("startColor", &ParticleSystem::startColor);
  // A system draws and moves every live particle each frame: ten thousand is far more than any effect needs.
  r.Field("maxParticles", &ParticleSystem::maxParticles, content::Range{0, 10000});
  // Particles a second; more than the most a system may hold would only be thrown away.
  r.Field("rateOverTime", &ParticleSystem::rateOverTime, content::Range{0, 10000});
  r.Field("bursts", &ParticleSystem::bursts);
  r.Field("shape", &ParticleSystem::shape);
  r.Field("collision", &ParticleSystem::collision);
  r.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
  r.Field("randomSeed", &ParticleSystem::randomSeed);
  r.Method("Play", &ParticleSystem::Play);
  r.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  r.Method("Clear", &ParticleSystem::Clear);
  r.Method("Emit", &ParticleSystem::Emit);
});

}  // namespace engine
