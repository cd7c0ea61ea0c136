#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;
class Scene;

// The physics of a World, on Bullet: `world.GetSystem<PhysicsWorld>()`. Colliders and bodies join it when
// they are enabled and leave when disabled.
//
// Each fixed step: static and kinematic colliders take their objects' poses, the simulation advances one
// step, dynamic bodies write their poses back, and then the contacts of the step are reported, in this
// order: trigger enters, stays and exits, then collision enters, each sorted by the registration order of
// the pair's first collider, then 2D trigger enters. Every report goes to every component of both objects
// (even disabled ones, so a script can switch itself on from a contact), the lower-registered object
// first. A collider disabled or destroyed while inside a trigger reports the exit at once, to both sides.
// OnTriggerStay comes at every fixed step after the step of the enter.
//
// Queries see the poses of the last fixed step, brought up to date once per frame at the first query (so
// a door tweened during Update blocks rays in the same frame). They never see triggers unless they pass
// QueryTriggerInteraction::Collide or queriesHitTriggers is set; the default keeps the dogs' alarm volume and
// other trigger volumes out of the parents' sight lines and the look ray.
class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  void OnSceneUnloading(Scene& scene) override;

  Vec3 gravity() const;
  void SetGravity(Vec3 g);
  // What QueryTriggerInteraction::UseGlobal means; false: triggers are left out.
  bool queriesHitTriggers = false;

  // The closest solid hit along the ray within `maxDistance`, on the mask's layers. A ray that starts
  // inside a collider does not hit that collider.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask = LayerMask::DefaultRaycastLayers(),
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = LayerMask::DefaultRaycastLayers(),
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray crosses, nearest first, each once.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                     LayerMask mask = LayerMask::DefaultRaycastLayers(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The colliders that touch or overlap the sphere, on the mask's layers. Order: nearest first, measured
  // from the sphere's centre to the collider's surface (a collider that contains the centre counts as 0);
  // distances equal to the millimetre keep the order in which the colliders were enabled. So "the first one" is the one
  // closest to whoever is looking, and a tie goes to the longer-standing collider.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::DefaultRaycastLayers(),
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a caller's list (cleared first), without allocating once the list has grown; the count.
  size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                       LayerMask mask = LayerMask::DefaultRaycastLayers(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Sweeps a sphere, or a capsule whose cap centres are p1 and p2, along `direction`; the first solid it
  // would touch. Surfaces the shape is moving away from or sliding along are not hits. `ignore` is left out.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  LayerMask mask = LayerMask::DefaultRaycastLayers(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                  const Collider* ignore = nullptr);
  bool CapsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                   LayerMask mask = LayerMask::DefaultRaycastLayers(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                   const Collider* ignore = nullptr);
  // The shortest move that takes a capsule out of the deepest solid it overlaps (zero if it overlaps none).
  Vec3 CapsulePushOut(Vec3 p1, Vec3 p2, float radius, LayerMask mask, const Collider* ignore = nullptr);

  // Brings every collider and kinematic body up to its object's current pose now.
  void SyncTransforms();

  // For callers that keep the answer of their queries while nothing near them changes (a character standing
  // still): a number that grows with every change the queries could see (colliders and bodies added, removed,
  // moved, reshaped, made triggers or solid), brought up to date first as a query would; and whether anything
  // other than `ignore` changed within the box after revision `since` that a query on the layers of `mask`
  // could see (with `triggers` false, a trigger coming, going or moving is not seen). A caller that keeps an
  // answer must also notice layers changing (SceneObject::layerChanges()): the log keeps the layer an object
  // had when it changed.
  uint64_t Revision();
  bool ChangedSince(uint64_t since, Vec3 min, Vec3 max, const Collider* ignore = nullptr,
                    LayerMask mask = LayerMask::Everything(), bool triggers = true) const;

  size_t colliderCount() const;
  size_t collider2DCount() const;

  // Called by the components themselves.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  // Applies a Rigidbody's fields to its Bullet body now.
  void ApplyBodySettings(Rigidbody& body);

  // How many collision shapes have been made for colliders so far (a collider gets a new one when its shape or its
  // object's scale changes).
  uint64_t shapesBuilt() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// For a component that keeps the answers of its own queries while nothing they could see has changed: the
// physics' revision at its last look, and the layers' change count (the change log keeps the layer an object
// had when it changed, so an object changing layer is noticed here).
class QueryMemo {
 public:
  // Whether nothing on `mask`'s layers (triggers too, when `triggers`) changed within the box since the last
  // call, and no object changed layer. False on the first call; either way it counts from now.
  bool Unchanged(PhysicsWorld& physics, Vec3 min, Vec3 max, LayerMask mask, bool triggers);

 private:
  bool valid_ = false;
  uint64_t revision_ = 0;
  uint64_t layerChanges_ = 0;
};

}  // namespace engine
