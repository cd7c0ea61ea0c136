#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// One particle meeting the world, as the hit object and the system's own object are told about it.
struct ParticleCollisionEvent {
  Vec3 intersection{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec3 velocity{0, 0, 0};  // of the particle as it hit
  Ref<SceneObject> colliderObject;
};

struct Particle {
  Vec3 position{0, 0, 0};  // world space: particles stay where they were emitted when the emitter moves
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
};

// Emits particles from a cone along its object's forward (+Z) and flies them under gravity in game time.
// Particles that meet the world report it: once per frame and per object hit, OnParticleCollision(other)
// reaches every component of the system's own object (with the hit object) and every component of the hit
// object (with the system's object), and GetCollisionEvents(other, ...) then gives that frame's
// intersection points and normals for that object. The random draws come from the system's own generator,
// seeded from the World's, so a run with the same seed sprays the same drops.
class ParticleSystem : public Component {
  SNEAK_COMPONENT(ParticleSystem)

 public:
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 30;
    int cycles = 1;  // how many times it fires per cycle, `repeatInterval` apart
    float repeatInterval = 0.01f;
  };
  struct Shape {
    bool enabled = true;
    float angle = 25;  // degrees from forward at the rim of the cone
    float radius = 1;  // of the cone's base, where particles start
  };
  struct CollisionModule {
    bool enabled = true;
    uint32_t collidesWith = ~0u;  // layer mask
    float bounce = 0;             // share of the speed kept along the normal after a hit
    // Share of its lifetime a particle loses on a hit; 1 (the default) removes it, as a drop that splashes.
    float lifetimeLoss = 1;
    bool sendCollisionMessages = true;
  };

  bool looping = true;
  float duration = 5;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float gravityModifier = 0;  // times the standard 9.81 m/s² downwards
  // How each particle looks: a camera-facing square of this many metres across, in this colour.
  float startSize = 0.1f;
  Color startColor = Color::White();
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second while emitting
  std::vector<Burst> bursts;
  Shape shape;
  CollisionModule collision;
  // Fixed seed for replayable effects; otherwise the generator is seeded from the World's when it wakes.
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  // Starts emitting from the beginning of a cycle; does nothing while already playing.
  void Play();
  // Stops emitting; live particles fly on (and still collide) unless `clear`.
  void Stop(bool clear);
  void Stop() { Stop(false); }
  void Clear();
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // From Play until Stop, or until a non-looping cycle has ended and its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Not playing and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // This frame's collision events with `other` (all of them), and the capped form that fills at most
  // `out.size()` entries; both return how many were written.
  int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;
  int GetCollisionEvents(const SceneObject& other, std::span<ParticleCollisionEvent> out) const;

  // One step of `dt` seconds: emission, flight, collisions and their messages. Update calls it with the
  // frame's game delta.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void EmitOne();
  void Emission(float dt);
  void FireBursts();
  void Fly(float dt);
  void Deliver();

  std::vector<Particle> particles_;
  Random random_;
  float time_ = 0;
  double rateCarry_ = 0;  // the fraction of a particle owed to the next frame
  std::vector<int> burstsFired_;
  bool playing_ = false;
  bool emitting_ = false;
  bool seeded_ = false;
  bool playOnAwakePending_ = false;

  struct Hit {
    SceneObject* object;
    ParticleCollisionEvent event;
  };
  std::vector<Hit> hits_;
};

}  // namespace engine
