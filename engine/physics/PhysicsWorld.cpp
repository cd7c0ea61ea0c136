#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace detail;

namespace {

// The scale read back from a turning transform wobbles in its last bits (the lengths of rotated columns): a
// spinning pickup is the same size, and its shape is not made again for that.
bool SameScale(Vec3 a, Vec3 b) {
  constexpr float kRelative = 1e-5f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > kRelative * std::max(std::abs(a[i]), std::abs(b[i]))) return false;
  }
  return true;
}

// Rays and sweeps longer than this are cut here; no level is this large.
constexpr float kMaxQueryDistance = 1e5f;
// Contacts closer than this count as touching.
constexpr float kTouchSlop = 1e-4f;
// A manifold point counts as a real collision within this gap.
constexpr float kCollisionSlop = 0.01f;

// Bullet filter groups: scenery never pairs with scenery or kinematic movers in the broadphase, so walls
// resting on floors cost nothing per step. Dynamic bodies pair with everything.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kKinematicMask = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;

// Groups in the trigger pairs' own broadphase: a trigger pairs with whatever could report with it (something
// that moves, or anything at all when the trigger itself moves); scenery never pairs with scenery.
constexpr int kStillTrigger = 1;
constexpr int kMovingTrigger = 2;
constexpr int kStillSolid = 4;
constexpr int kMovingSolid = 8;
constexpr int kAllTriggerGroups = kStillTrigger | kMovingTrigger | kStillSolid | kMovingSolid;

int TriggerPhaseMask(int group) {
  switch (group) {
    case kStillTrigger: return kMovingTrigger | kMovingSolid;
    case kMovingTrigger: return kAllTriggerGroups;
    case kStillSolid: return kMovingTrigger;
    default: return kStillTrigger | kMovingTrigger;
  }
}

struct Filter {
  LayerMask mask;
  bool triggers = false;
  const Collider* ignore = nullptr;
};

ColliderState* Resolve(const btCollisionObject* object, int child) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<ColliderState*>(object->getUserPointer());
    case kBodyObject: {
      auto* body = static_cast<BodyState*>(object->getUserPointer());
      if (body->children.empty()) return nullptr;
      if (child < 0 || child >= static_cast<int>(body->children.size())) return body->children.front();
      return body->children[static_cast<size_t>(child)];
    }
    default: return nullptr;
  }
}

// The layer of the scene object behind a Bullet object, or -1 for query objects.
int LayerOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<ColliderState*>(object->getUserPointer())->collider->gameObject().layer();
    case kBodyObject: return static_cast<BodyState*>(object->getUserPointer())->rigidbody->gameObject().layer();
    default: return -1;
  }
}

bool ProxyPasses(const btBroadphaseProxy* proxy, const Filter& filter) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return filter.mask.Contains(LayerOf(object));
}

bool Accept(const ColliderState* s, const Filter& filter) {
  if (!s) return false;
  const Collider* c = s->collider;
  if (c == filter.ignore) return false;
  if (c->isTrigger && !filter.triggers) return false;
  return filter.mask.Contains(c->gameObject().layer());
}

btTransform ColliderPose(const Collider& c) { return btTransform(ToBt(WorldRotation(c)), ToBt(WorldOrigin(c))); }

btTransform ObjectPose(const SceneObject& o) {
  return btTransform(ToBt(o.transform().rotation()), ToBt(o.transform().position()));
}

Vec3 BodyVelocity(const ColliderState* s) {
  if (!s->body || !s->body->body) return Vec3(0);
  return FromBt(s->body->approachVelocity);
}

// Each collider is reported once, with its smallest gap between the sphere's centre and its surface.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  Filter filter;
  float radius;
  std::vector<std::pair<ColliderState*, float>>& found;

  OverlapCallback(const btCollisionObject* q, Filter f, float r, std::vector<std::pair<ColliderState*, float>>& out)
      : query(q), filter(f), radius(r), found(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kTouchSlop) return 0;
    const bool queryIsFirst = w0->getCollisionObject() == query;
    ColliderState* s =
        queryIsFirst ? Resolve(w1->getCollisionObject(), index1) : Resolve(w0->getCollisionObject(), index0);
    if (!Accept(s, filter)) return 0;
    const float gap = std::max(0.0f, radius + cp.getDistance());
    for (auto& [state, best] : found) {
      if (state == s) {
        best = std::min(best, gap);
        return 0;
      }
    }
    found.push_back({s, gap});
    return 0;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  Filter filter;
  bool collectAll = false;
  struct Hit {
    ColliderState* state;
    float fraction;
    btVector3 normal;
  };
  Hit best{nullptr, 1, btVector3(0, 1, 0)};
  std::vector<Hit> all;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* s = Resolve(r.m_collisionObject, child);
    if (!Accept(s, filter)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (collectAll) {
      all.push_back({s, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {s, r.m_hitFraction, normal};
    }
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  btVector3 direction;
  ColliderState* best = nullptr;
  btVector3 point, normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* s = Resolve(r.m_hitCollisionObject, child);
    if (!Accept(s, filter)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Triangles face either way; turn the normal against the motion.
    if (s->shape.kind == ColliderShape::Kind::Mesh && !s->hullShape && n.dot(direction) > 0) n = -n;
    // Surfaces the shape leaves or slides along do not stop it.
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      best = s;
      point = r.m_hitPointLocal;
      normal = n;
    }
    return m_closestHitFraction;
  }
};

struct PushOutCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  Filter filter;
  Vec3 push{0, 0, 0};
  float deepest = 0;

  PushOutCallback(const btCollisionObject* q, Filter f) : query(q), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    const bool queryIsFirst = w0->getCollisionObject() == query;
    ColliderState* s =
        queryIsFirst ? Resolve(w1->getCollisionObject(), index1) : Resolve(w0->getCollisionObject(), index0);
    if (!Accept(s, filter)) return 0;
    // The normal on the second object points towards the first.
    const Vec3 outwards = FromBt(cp.m_normalWorldOnB) * (queryIsFirst ? 1.0f : -1.0f);
    deepest = depth;
    push = outwards * depth;
    return 0;
  }
};

// The colliders a trigger touches this step.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
  ColliderState* trigger;
  bool triggerMoves;
  std::vector<ColliderState*>& found;

  TriggerCallback(ColliderState* t, std::vector<ColliderState*>& out)
      : trigger(t), triggerMoves(t->collider->IsMover()), found(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != trigger->object.get();
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kTouchSlop) return 0;
    const bool triggerIsFirst = w0->getCollisionObject() == trigger->object.get();
    ColliderState* s =
        triggerIsFirst ? Resolve(w1->getCollisionObject(), index1) : Resolve(w0->getCollisionObject(), index0);
    if (!s || s == trigger) return 0;
    if (&s->collider->gameObject() == &trigger->collider->gameObject()) return 0;
    if (!triggerMoves && !s->collider->IsMover()) return 0;
    if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
    return 0;
  }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// Bullet would work out the bounds of every object at every step, scenery included. Here scenery and the
// colliders and bodies that game code moves have their bounds brought up to date when they are moved (see
// SyncColliders and SyncBodies); a step only has to do it for the bodies the simulation itself moves.
class SteppedDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
  }
};

PairKey KeyOf(const ColliderState* a, const ColliderState* b) {
  return a->order < b->order ? PairKey{a->order, b->order} : PairKey{b->order, a->order};
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    dynamics.setForceUpdateAllAabbs(false);
    overlapQuery.setCollisionShape(&overlapSphere);
    overlapQuery.setUserIndex(kQueryObject);
  }
  ~Impl();

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  // What OverlapSphere asks the world with (never added to it): its radius and place are set at each ask.
  btSphereShape overlapSphere{1};
  btCollisionObject overlapQuery;

  // Candidates for trigger contacts: every collider and body of the world, in a broadphase of their own whose
  // groups pair triggers only with what could report with them. Its pairs are what the triggers test each step,
  // so the cost follows the pairs that come near each other, not the number of colliders.
  btDbvtBroadphase triggerPhase;

  // Every change the queries could see (a collider or body added, removed, moved or reshaped) as the bounds it
  // covered, so a caller that keeps a query's answer can tell whether anything changed near it.
  struct Change {
    uint64_t revision;
    btVector3 min, max;
    const Collider* collider;  // null for a body
    int layer;                 // the collider's layer then; -1 for a body (its colliders may lie on any)
    bool triggerOnly;          // a trigger moved, came or went: only queries that hit triggers could see it
  };
  std::vector<Change> changes;
  uint64_t revision = 0;
  uint64_t forgottenUpTo = 0;  // changes up to this revision have left the log
  // `kindSwitched`: a trigger made solid or a solid made a trigger, which every query can see.
  void Note(const btCollisionObject* object, const Collider* collider, bool kindSwitched = false);
  // Puts the object's trigger-phase proxy where the world's broadphase has it, and notes the change.
  void Moved(const btCollisionObject* object, btBroadphaseProxy* triggerProxy, const Collider* collider);
  btBroadphaseProxy* AddTriggerProxy(btCollisionObject* object, int group);
  void RemoveTriggerProxy(btBroadphaseProxy*& proxy);
  // Colliders join the broadphase's trees one by one (a scene's hundreds at once when it loads), which leaves the
  // trees lopsided and every ray and overlap slower: when the world has grown by a good part since the trees were
  // last rebuilt, they are rebuilt a few steps later, once the newcomers have settled among the scenery.
  int balancedAt = 0;
  int rebalanceInSteps = 0;
  void RebalanceSoon() {
    if (dynamics.getNumCollisionObjects() >= balancedAt + std::max(32, balancedAt / 4)) {
      balancedAt = dynamics.getNumCollisionObjects();
      rebalanceInSteps = 3;
    }
  }

  std::vector<std::unique_ptr<ColliderState>> colliders;  // in registration order
  std::vector<std::unique_ptr<BodyState>> bodies;
  uint64_t nextOrder = 1;
  uint64_t syncedFrame = std::numeric_limits<uint64_t>::max();
  uint64_t shapesBuilt = 0;

  struct Pair {
    ColliderState* lo;  // the one registered first
    ColliderState* hi;
    bool touched = true;
    bool fresh = true;
  };
  std::map<PairKey, Pair> triggerPairs;
  std::map<PairKey, Pair> collisionPairs;

  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, TriggerEnter2D };
  struct Event {
    EventKind kind;
    Ref<Object> a;  // a Collider, or a Collider2D for the 2D kind
    Ref<Object> b;
    Collision toA;
    Collision toB;
  };
  std::vector<Event> pending;
  bool dispatching = false;

  struct Entry2D {
    Collider2D* collider;
    uint64_t order;
  };
  std::vector<Entry2D> colliders2D;
  std::map<PairKey, bool> pairs2D;  // value: touched this step

  // Shapes and objects.
  void BuildShape(ColliderState& s, bool hull);
  void AddOwnObject(ColliderState& s);
  void RemoveOwnObject(ColliderState& s);
  void RebuildBody(BodyState& b);
  void ApplySettings(BodyState& b);
  void RemoveBodyFromWorld(BodyState& b);

  // Steps.
  void SyncColliders();
  void SyncBodies();
  void EnsureSynced();
  bool WriteBackBodies();  // whether it moved any body's transform
  void UpdateTriggers();
  void UpdateCollisions();
  void Update2D();
  void DropPairs(ColliderState& s);
  void Dispatch();
  void Deliver(const Event& e);

  ColliderState* FindState(const Collider& c) const { return c.state_; }
};

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    RemoveBodyFromWorld(*b);
    b->rigidbody->state_ = nullptr;
  }
  for (auto& s : colliders) {
    RemoveOwnObject(*s);
    s->collider->state_ = nullptr;
  }
  for (auto& e : colliders2D) e.collider->registered_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// Shapes and objects

uint64_t PhysicsWorld::shapesBuilt() const { return impl_->shapesBuilt; }

void PhysicsWorld::Impl::BuildShape(ColliderState& s, bool hull) {
  ++shapesBuilt;
  const Collider& c = *s.collider;
  s.shape = c.shape();
  s.scale = c.transform().lossyScale();
  s.hullShape = false;
  s.meshArray.reset();
  const ScaledShape scaled = Scale(s.shape, s.scale);
  constexpr float kMinSize = 1e-3f;
  switch (s.shape.kind) {
    case ColliderShape::Kind::Box:
      s.btShape = std::make_unique<btBoxShape>(ToBt(glm::max(scaled.halfExtents, Vec3(kMinSize))));
      return;
    case ColliderShape::Kind::Sphere:
      s.btShape = std::make_unique<btSphereShape>(std::max(scaled.radius, kMinSize));
      return;
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(scaled.radius, kMinSize);
      const float h = 2 * scaled.halfSegment;
      if (scaled.axis == 0)
        s.btShape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (scaled.axis == 2)
        s.btShape = std::make_unique<btCapsuleShapeZ>(r, h);
      else
        s.btShape = std::make_unique<btCapsuleShape>(r, h);
      return;
    }
    case ColliderShape::Kind::Mesh: break;
  }
  const Mesh* mesh = s.shape.mesh.get();
  const size_t vertexCount = mesh ? mesh->vertices.size() : 0;
  s.meshVertices.clear();
  s.meshIndices.clear();
  if (mesh) {
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
      if (a >= vertexCount || b >= vertexCount || d >= vertexCount) continue;
      s.meshIndices.insert(s.meshIndices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
    }
    for (const Vec3& v : mesh->vertices) {
      const Vec3 p = v * s.scale;
      s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
    }
  }
  if (s.meshIndices.empty()) {
    // No mesh yet: an empty shape keeps the collider's place without touching anything.
    s.btShape = std::make_unique<btEmptyShape>();
    return;
  }
  if (hull) {
    auto shape = std::make_unique<btConvexHullShape>();
    for (size_t i = 0; i + 2 < s.meshVertices.size(); i += 3) {
      shape->addPoint(btVector3(s.meshVertices[i], s.meshVertices[i + 1], s.meshVertices[i + 2]), false);
    }
    shape->recalcLocalAabb();
    s.btShape = std::move(shape);
    s.hullShape = true;
    return;
  }
  s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertexCount), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  s.btShape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
}

void PhysicsWorld::Impl::AddOwnObject(ColliderState& s) {
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserPointer(&s);
    s.object->setUserIndex(kColliderObject);
  }
  s.object->setCollisionShape(s.btShape.get());
  const bool mover = s.collider->IsMover();
  int flags = mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  if (mover) s.object->setActivationState(DISABLE_DEACTIVATION);
  s.lastPose = ColliderPose(*s.collider);
  s.transformChanges = s.collider->transform().changeCount();
  s.center = s.collider->center;
  s.object->setWorldTransform(s.lastPose);
  s.object->setInterpolationWorldTransform(s.lastPose);
  dynamics.addCollisionObject(s.object.get(), mover ? kKinematicGroup : kStaticGroup,
                              mover ? kKinematicMask : kStaticMask);
  // Bounds as a step works them out (with the contact margin), since no step will work them out again.
  dynamics.updateSingleAabb(s.object.get());
  s.inWorld = true;
  RebalanceSoon();
  const int group =
      s.collider->isTrigger ? (mover ? kMovingTrigger : kStillTrigger) : (mover ? kMovingSolid : kStillSolid);
  s.triggerProxy = AddTriggerProxy(s.object.get(), group);
  Note(s.object.get(), s.collider);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& s) {
  if (s.inWorld && s.object) {
    Note(s.object.get(), s.collider);
    RemoveTriggerProxy(s.triggerProxy);
    dynamics.removeCollisionObject(s.object.get());
  }
  s.inWorld = false;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& b) {
  if (b.inWorld) {
    Note(b.body.get(), nullptr);
    RemoveTriggerProxy(b.triggerProxy);
    dynamics.removeRigidBody(b.body.get());
  }
  b.inWorld = false;
}

void PhysicsWorld::Impl::Note(const btCollisionObject* object, const Collider* collider, bool kindSwitched) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
  if (changes.size() >= 4096) {
    // Nobody asks about changes this old (a caller asks every step): keep the recent half.
    const size_t drop = changes.size() / 2;
    forgottenUpTo = changes[drop - 1].revision;
    changes.erase(changes.begin(), changes.begin() + static_cast<long>(drop));
  }
  // Whether the object in the world is a trigger: on its way out it is still what it was, on its way in it is
  // already what it is now.
  const bool trigger = (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  changes.push_back({++revision, proxy->m_aabbMin, proxy->m_aabbMax, collider,
                     collider ? collider->gameObject().layer() : -1, collider && trigger && !kindSwitched});
}

void PhysicsWorld::Impl::Moved(const btCollisionObject* object, btBroadphaseProxy* triggerProxy,
                               const Collider* collider) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (proxy && triggerProxy) triggerPhase.setAabb(triggerProxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
  Note(object, collider);
}

btBroadphaseProxy* PhysicsWorld::Impl::AddTriggerProxy(btCollisionObject* object, int group) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return nullptr;
  return triggerPhase.createProxy(proxy->m_aabbMin, proxy->m_aabbMax, object->getCollisionShape()->getShapeType(),
                                  object, group, TriggerPhaseMask(group), &dispatcher);
}

void PhysicsWorld::Impl::RemoveTriggerProxy(btBroadphaseProxy*& proxy) {
  if (!proxy) return;
  triggerPhase.destroyProxy(proxy, &dispatcher);
  proxy = nullptr;
}

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
  RemoveBodyFromWorld(b);
  SceneObject& object = b.rigidbody->gameObject();
  b.scale = object.transform().lossyScale();
  auto compound = std::make_unique<btCompoundShape>(true);
  for (ColliderState* s : b.children) {
    BuildShape(*s, true);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(ScaledCenter(*s->collider))),
                            s->btShape.get());
  }
  const btVector3 velocity = b.body ? b.body->getLinearVelocity() : btVector3(0, 0, 0);
  const btVector3 spin = b.body ? b.body->getAngularVelocity() : btVector3(0, 0, 0);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
  } else {
    b.body->setCollisionShape(compound.get());
  }
  b.compound = std::move(compound);
  const btTransform pose = ObjectPose(object);
  b.transformChanges = object.transform().changeCount();
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.lastWritten = pose;
  b.body->setLinearVelocity(velocity);
  b.body->setAngularVelocity(spin);
  b.dirty = false;
  ApplySettings(b);
}

void PhysicsWorld::Impl::ApplySettings(BodyState& b) {
  RemoveBodyFromWorld(b);
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.mass = rb.mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setCollisionFlags(flags);
  body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
  body.updateInertiaTensor();
  if (b.children.empty()) return;  // nothing to collide with: the body waits for a collider
  dynamics.addRigidBody(&body, b.kinematic ? kKinematicGroup : kDynamicGroup,
                        b.kinematic ? kKinematicMask : kDynamicMask);
  body.setGravity(b.gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
  dynamics.updateSingleAabb(&body);
  b.inWorld = true;
  RebalanceSoon();
  b.triggerProxy = AddTriggerProxy(&body, kMovingSolid);
  Note(&body, nullptr);
  if (!b.kinematic) body.activate(true);
}

// ---------------------------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene

void PhysicsWorld::Impl::SyncColliders() {
  for (auto& sp : colliders) {
    ColliderState& s = *sp;
    if (s.body) continue;
    Collider& c = *s.collider;
    if (c.isTrigger != s.wasTrigger) {
      s.wasTrigger = c.isTrigger;
      // A trigger made solid on a body's object becomes part of the body.
      Rigidbody* rb = c.isTrigger ? nullptr : c.gameObject().GetComponent<Rigidbody>();
      if (rb && rb->state_) {
        RemoveOwnObject(s);
        s.body = rb->state_;
        s.body->children.push_back(&s);
        std::sort(s.body->children.begin(), s.body->children.end(),
                  [](const ColliderState* a, const ColliderState* b) { return a->order < b->order; });
        RebuildBody(*s.body);
        continue;
      }
    }
    // The pose and the scale come from the transform: a collider whose transform and centre have not changed
    // since its pose was last worked out stands where it stood.
    const bool moved = c.transform().changeCount() != s.transformChanges || c.center != s.center;
    if (c.shape() != s.shape || (moved && !SameScale(c.transform().lossyScale(), s.scale))) {
      RemoveOwnObject(s);
      BuildShape(s, false);
      AddOwnObject(s);
      continue;
    }
    const bool noResponse = (s.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (noResponse != c.isTrigger) {
      s.object->setCollisionFlags(s.object->getCollisionFlags() ^ btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (s.inWorld) {
        // A trigger made solid or a solid made a trigger pairs with other things.
        RemoveTriggerProxy(s.triggerProxy);
        const bool mover = c.IsMover();
        s.triggerProxy = AddTriggerProxy(s.object.get(), c.isTrigger ? (mover ? kMovingTrigger : kStillTrigger)
                                                                     : (mover ? kMovingSolid : kStillSolid));
        Note(s.object.get(), &c, true);
      }
    }
    if (!moved) continue;
    const btTransform pose = ColliderPose(c);
    s.transformChanges = c.transform().changeCount();
    s.center = c.center;
    if (pose == s.lastPose) continue;
    s.lastPose = pose;
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    if (s.inWorld) {
      Note(s.object.get(), &c);
      dynamics.updateSingleAabb(s.object.get());
      Moved(s.object.get(), s.triggerProxy, &c);
    }
  }
}

void PhysicsWorld::Impl::SyncBodies() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    const Rigidbody& rb = *b.rigidbody;
    SceneObject& object = rb.gameObject();
    const bool moved = object.transform().changeCount() != b.transformChanges;
    bool rebuild = b.dirty || (moved && !SameScale(object.transform().lossyScale(), b.scale));
    for (size_t i = 0; i < b.children.size();) {
      ColliderState* s = b.children[i];
      if (s->collider->isTrigger) {
        // Made a trigger: it leaves the body's shape and rides along on its own.
        b.children.erase(b.children.begin() + static_cast<long>(i));
        s->body = nullptr;
        s->wasTrigger = true;
        BuildShape(*s, false);
        AddOwnObject(*s);
        rebuild = true;
        continue;
      }
      if (s->collider->shape() != s->shape) rebuild = true;
      ++i;
    }
    if (rebuild) {
      RebuildBody(b);
    } else if (rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || rb.mass != b.mass || rb.drag != b.drag ||
               rb.angularDrag != b.angularDrag) {
      ApplySettings(b);
    }
    if (!moved && !rebuild) continue;
    const btTransform pose = ObjectPose(object);
    b.transformChanges = object.transform().changeCount();
    if (pose == b.lastWritten) continue;
    // A kinematic body follows its transform; a dynamic one that game code moved is put where it was moved.
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastWritten = pose;
    if (b.inWorld) {
      Note(b.body.get(), nullptr);
      dynamics.updateSingleAabb(b.body.get());
      Moved(b.body.get(), b.triggerProxy, nullptr);
      if (!b.kinematic) b.body->activate(true);
    }
  }
}

void PhysicsWorld::Impl::EnsureSynced() {
  const uint64_t frame = world.time().frameCount();
  if (frame == syncedFrame) return;
  syncedFrame = frame;
  SyncBodies();
  SyncColliders();
}

bool PhysicsWorld::Impl::WriteBackBodies() {
  bool wrote = false;
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
    wrote = true;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back what the transform holds, so rounding through a parent does not look like a teleport.
    b.lastWritten = ObjectPose(b.rigidbody->gameObject());
    b.transformChanges = t.changeCount();
  }
  return wrote;
}

// ---------------------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::Impl::UpdateTriggers() {
  for (auto& [key, pair] : triggerPairs) pair.touched = false;
  std::vector<ColliderState*> found;
  // A trigger tests, with the narrowphase, only what the trigger phase pairs it with: the colliders whose bounds
  // overlap its own.
  auto test = [&](ColliderState* t, btCollisionObject* other) {
    found.clear();
    TriggerCallback callback(t, found);
    dynamics.contactPairTest(t->object.get(), other, callback);
    for (ColliderState* o : found) {
      const PairKey key = KeyOf(t, o);
      auto it = triggerPairs.find(key);
      if (it != triggerPairs.end()) {
        it->second.touched = true;
        continue;
      }
      Pair pair;
      pair.lo = t->order < o->order ? t : o;
      pair.hi = t->order < o->order ? o : t;
      triggerPairs.emplace(key, pair);
    }
    return !found.empty();
  };
  auto triggerOf = [](btCollisionObject* object) -> ColliderState* {
    if (object->getUserIndex() != kColliderObject) return nullptr;
    auto* state = static_cast<ColliderState*>(object->getUserPointer());
    return state->collider->isTrigger && state->inWorld ? state : nullptr;
  };
  triggerPhase.calculateOverlappingPairs(&dispatcher);
  btBroadphasePairArray& candidates = triggerPhase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < candidates.size(); ++i) {
    const btBroadphasePair& candidate = candidates[i];
    const btBroadphaseProxy* p0 = candidate.m_pProxy0;
    const btBroadphaseProxy* p1 = candidate.m_pProxy1;
    // The broadphase lets go of pairs that have drifted apart a few at a time; skip them meanwhile.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    ColliderState* ta = triggerOf(a);
    ColliderState* tb = triggerOf(b);
    // Two triggers: each looks for the other, as each would when testing on its own.
    if (ta && test(ta, b)) continue;
    if (tb) test(tb, a);
  }
  std::vector<Event> enters, stays, exits;
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    Pair& p = it->second;
    Event e{EventKind::TriggerStay, Ref<Object>(p.lo->collider), Ref<Object>(p.hi->collider), {}, {}};
    if (!p.touched) {
      e.kind = EventKind::TriggerExit;
      exits.push_back(std::move(e));
      it = triggerPairs.erase(it);
      continue;
    }
    e.kind = p.fresh ? EventKind::TriggerEnter : EventKind::TriggerStay;
    (p.fresh ? enters : stays).push_back(std::move(e));
    p.fresh = false;
    ++it;
  }
  for (auto* list : {&enters, &stays, &exits}) {
    for (Event& e : *list) pending.push_back(std::move(e));
  }
}

void PhysicsWorld::Impl::UpdateCollisions() {
  for (auto& [key, pair] : collisionPairs) pair.touched = false;
  struct Fresh {
    PairKey key;
    Event event;
  };
  std::vector<Fresh> fresh;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int first = -1;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      if (m->getContactPoint(j).getDistance() <= kCollisionSlop) {
        first = j;
        break;
      }
    }
    if (first < 0) continue;
    const btManifoldPoint& cp0 = m->getContactPoint(first);
    ColliderState* a = Resolve(m->getBody0(), cp0.m_index0);
    ColliderState* b = Resolve(m->getBody1(), cp0.m_index1);
    if (!a || !b || a == b || a->collider->isTrigger || b->collider->isTrigger) continue;
    if (&a->collider->gameObject() == &b->collider->gameObject()) continue;
    const PairKey key = KeyOf(a, b);
    auto it = collisionPairs.find(key);
    if (it != collisionPairs.end()) {
      it->second.touched = true;
      continue;
    }
    Pair pair;
    pair.lo = a->order < b->order ? a : b;
    pair.hi = a->order < b->order ? b : a;
    collisionPairs.emplace(key, pair);
    // Reports are written from the side of `lo` (toA) and `hi` (toB). Bullet's normal points from body 1
    // towards body 0.
    const bool aIsLo = pair.lo == a;
    Event e{EventKind::CollisionEnter, Ref<Object>(pair.lo->collider), Ref<Object>(pair.hi->collider), {}, {}};
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      if (cp.getDistance() > kCollisionSlop) continue;
      const Vec3 towardsA = FromBt(cp.m_normalWorldOnB);
      const Vec3 point = FromBt(cp.getPositionWorldOnB());
      e.toA.contacts.push_back({point, aIsLo ? towardsA : -towardsA, cp.getDistance()});
      e.toB.contacts.push_back({point, aIsLo ? -towardsA : towardsA, cp.getDistance()});
    }
    const Vec3 vLo = BodyVelocity(pair.lo), vHi = BodyVelocity(pair.hi);
    e.toA.relativeVelocity = vHi - vLo;
    e.toB.relativeVelocity = vLo - vHi;
    fresh.push_back({key, std::move(e)});
  }
  for (auto it = collisionPairs.begin(); it != collisionPairs.end();) {
    it = it->second.touched ? std::next(it) : collisionPairs.erase(it);
  }
  std::sort(fresh.begin(), fresh.end(), [](const Fresh& x, const Fresh& y) { return x.key < y.key; });
  for (Fresh& f : fresh) pending.push_back(std::move(f.event));
}

void PhysicsWorld::Impl::Update2D() {
  for (auto& [key, touched] : pairs2D) touched = false;
  std::vector<Shape2D> shapes;
  shapes.reserve(colliders2D.size());
  for (const Entry2D& e : colliders2D) shapes.push_back(e.collider->worldShape());
  for (size_t i = 0; i < colliders2D.size(); ++i) {
    for (size_t j = i + 1; j < colliders2D.size(); ++j) {
      const Entry2D &a = colliders2D[i], &b = colliders2D[j];
      if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
      if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
      if (!Overlaps(shapes[i], shapes[j])) continue;
      const PairKey key{a.order, b.order};
      auto [it, inserted] = pairs2D.try_emplace(key, true);
      it->second = true;
      if (inserted)
        pending.push_back({EventKind::TriggerEnter2D, Ref<Object>(a.collider), Ref<Object>(b.collider), {}, {}});
    }
  }
  for (auto it = pairs2D.begin(); it != pairs2D.end();) it = it->second ? std::next(it) : pairs2D.erase(it);
}

void PhysicsWorld::Impl::DropPairs(ColliderState& s) {
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->second.lo != &s && it->second.hi != &s) {
      ++it;
      continue;
    }
    pending.push_back(
        {EventKind::TriggerExit, Ref<Object>(it->second.lo->collider), Ref<Object>(it->second.hi->collider), {}, {}});
    it = triggerPairs.erase(it);
  }
  for (auto it = collisionPairs.begin(); it != collisionPairs.end();) {
    const bool involved = it->second.lo == &s || it->second.hi == &s;
    it = involved ? collisionPairs.erase(it) : std::next(it);
  }
}

void PhysicsWorld::Impl::Dispatch() {
  if (dispatching) return;  // the outer loop picks up whatever a callback adds
  dispatching = true;
  for (size_t i = 0; i < pending.size(); ++i) {
    Event e = std::move(pending[i]);
    Deliver(e);
  }
  pending.clear();
  dispatching = false;
}

namespace {

// Every component of the object hears of the contact, enabled or not, unless it is on its way out.
template <class Call>
void SendTo(SceneObject& object, Call&& call) {
  if (object.IsDestroying()) return;
  std::vector<Ref<Component>> components;
  components.reserve(object.components().size());
  for (const auto& c : object.components()) components.emplace_back(c.get());
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (c && !c->IsDestroying()) call(*c);
  }
}

}  // namespace

void PhysicsWorld::Impl::Deliver(const Event& e) {
  if (e.kind == EventKind::TriggerEnter2D) {
    auto* a = static_cast<Collider2D*>(e.a.Get());
    auto* b = static_cast<Collider2D*>(e.b.Get());
    if (!a || !b) return;
    SendTo(a->gameObject(), [&](Component& c) { c.OnTriggerEnter2D(*b); });
    a = static_cast<Collider2D*>(e.a.Get());
    b = static_cast<Collider2D*>(e.b.Get());
    if (!a || !b) return;
    SendTo(b->gameObject(), [&](Component& c) { c.OnTriggerEnter2D(*a); });
    return;
  }
  for (int side = 0; side < 2; ++side) {
    auto* self = static_cast<Collider*>((side == 0 ? e.a : e.b).Get());
    auto* other = static_cast<Collider*>((side == 0 ? e.b : e.a).Get());
    if (!self || !other) return;
    switch (e.kind) {
      case EventKind::TriggerEnter: SendTo(self->gameObject(), [&](Component& c) { c.OnTriggerEnter(*other); }); break;
      case EventKind::TriggerStay: SendTo(self->gameObject(), [&](Component& c) { c.OnTriggerStay(*other); }); break;
      case EventKind::TriggerExit: SendTo(self->gameObject(), [&](Component& c) { c.OnTriggerExit(*other); }); break;
      case EventKind::CollisionEnter: {
        Collision report = side == 0 ? e.toA : e.toB;
        report.collider = other;
        SendTo(self->gameObject(), [&](Component& c) { c.OnCollisionEnter(report); });
        break;
      }
      case EventKind::TriggerEnter2D: break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// The system

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->dynamics.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) {
    if (b->inWorld && b->gravity) {
      b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
  }
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  m.SyncBodies();
  m.SyncColliders();
  for (auto& b : m.bodies) {
    if (b->body) b->approachVelocity = b->body->getLinearVelocity() + b->body->getGravity() * dt;
  }
  // Where the dynamic bodies were, so the ones the step moves are noted where they left as well.
  thread_local std::vector<std::pair<btVector3, btVector3>> before;
  before.clear();
  for (auto& b : m.bodies) {
    const btBroadphaseProxy* proxy = b->inWorld ? b->body->getBroadphaseHandle() : nullptr;
    before.emplace_back(proxy ? proxy->m_aabbMin : btVector3(0, 0, 0), proxy ? proxy->m_aabbMax : btVector3(0, 0, 0));
  }
  if (dt > 0) m.dynamics.stepSimulation(dt, 0);
  if (m.rebalanceInSteps > 0 && --m.rebalanceInSteps == 0) m.broadphase.optimize();
  for (size_t i = 0; i < m.bodies.size() && i < before.size(); ++i) {
    BodyState& b = *m.bodies[i];
    const btBroadphaseProxy* proxy = b.inWorld ? b.body->getBroadphaseHandle() : nullptr;
    if (!proxy || b.kinematic || (proxy->m_aabbMin == before[i].first && proxy->m_aabbMax == before[i].second))
      continue;
    m.changes.push_back({++m.revision, before[i].first, before[i].second, nullptr});
    m.Moved(b.body.get(), b.triggerProxy, nullptr);
  }
  // Triggers and children riding on the bodies that just moved; when the step moved no body, no transform has
  // changed since the colliders were brought up to date above.
  if (m.WriteBackBodies()) m.SyncColliders();
  m.UpdateTriggers();
  m.UpdateCollisions();
  m.Update2D();
  m.Dispatch();
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
  // The whole scene goes: its contacts end without reports, so nothing hears of half-destroyed neighbours.
  Impl& m = *impl_;
  auto inScene = [&](const Impl::Pair& p) {
    return &p.lo->collider->gameObject().scene() == &scene || &p.hi->collider->gameObject().scene() == &scene;
  };
  std::erase_if(m.triggerPairs, [&](const auto& kv) { return inScene(kv.second); });
  std::erase_if(m.collisionPairs, [&](const auto& kv) { return inScene(kv.second); });
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncBodies();
  impl_->SyncColliders();
  impl_->syncedFrame = impl_->world.time().frameCount();
}

uint64_t PhysicsWorld::Revision() {
  impl_->EnsureSynced();
  return impl_->revision;
}

bool PhysicsWorld::ChangedSince(uint64_t since, Vec3 min, Vec3 max, const Collider* ignore, LayerMask mask,
                                bool triggers) const {
  const Impl& m = *impl_;
  if (since < m.forgottenUpTo) return true;
  const btVector3 lo = ToBt(min), hi = ToBt(max);
  for (auto it = m.changes.rbegin(); it != m.changes.rend() && it->revision > since; ++it) {
    if (it->collider == ignore || (it->layer >= 0 && !mask.Contains(it->layer))) continue;
    if (it->triggerOnly && !triggers) continue;
    if (TestAabbAgainstAabb2(lo, hi, it->min, it->max)) return true;
  }
  return false;
}

bool QueryMemo::Unchanged(PhysicsWorld& physics, Vec3 min, Vec3 max, LayerMask mask, bool triggers) {
  const uint64_t revision = physics.Revision();
  const uint64_t layers = SceneObject::layerChanges();
  const bool same =
      valid_ && layers == layerChanges_ && !physics.ChangedSince(revision_, min, max, nullptr, mask, triggers);
  valid_ = true;
  revision_ = revision;
  layerChanges_ = layers;
  return same;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::collider2DCount() const { return impl_->colliders2D.size(); }

void PhysicsWorld::Register(Collider& c) {
  Impl& m = *impl_;
  if (c.state_) return;
  auto state = std::make_unique<ColliderState>();
  ColliderState& s = *state;
  s.collider = &c;
  s.order = m.nextOrder++;
  s.wasTrigger = c.isTrigger;
  c.state_ = &s;
  m.colliders.push_back(std::move(state));
  Rigidbody* rb = c.isTrigger ? nullptr : c.gameObject().GetComponent<Rigidbody>();
  if (rb && rb->state_) {
    s.body = rb->state_;
    s.body->children.push_back(&s);
    m.RebuildBody(*s.body);
  } else {
    m.BuildShape(s, false);
    m.AddOwnObject(s);
  }
}

void PhysicsWorld::Unregister(Collider& c) {
  Impl& m = *impl_;
  ColliderState* s = c.state_;
  if (!s) return;
  m.DropPairs(*s);
  if (s->body) {
    BodyState& b = *s->body;
    std::erase(b.children, s);
    s->body = nullptr;
    m.RebuildBody(b);
  } else {
    m.RemoveOwnObject(*s);
  }
  c.state_ = nullptr;
  std::erase_if(m.colliders, [&](const std::unique_ptr<ColliderState>& p) { return p.get() == s; });
  m.Dispatch();
}

void PhysicsWorld::Register(Rigidbody& rb) {
  Impl& m = *impl_;
  if (rb.state_) return;
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.rigidbody = &rb;
  rb.state_ = &b;
  m.bodies.push_back(std::move(state));
  for (auto& sp : m.colliders) {
    ColliderState& s = *sp;
    if (&s.collider->gameObject() != &rb.gameObject()) continue;
    if (s.collider->isTrigger) {
      // A trigger on a body is now a moving one: re-add it with the movers' flags.
      m.RemoveOwnObject(s);
      m.AddOwnObject(s);
      continue;
    }
    m.RemoveOwnObject(s);
    s.body = &b;
    b.children.push_back(&s);
  }
  m.RebuildBody(b);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  Impl& m = *impl_;
  BodyState* b = rb.state_;
  if (!b) return;
  m.RemoveBodyFromWorld(*b);
  rb.state_ = nullptr;
  std::vector<ColliderState*> children = b->children;
  std::unique_ptr<BodyState> doomed;
  for (auto& p : m.bodies) {
    if (p.get() == b) doomed = std::move(p);
  }
  std::erase_if(m.bodies, [](const std::unique_ptr<BodyState>& p) { return !p; });
  // The colliders stay where the body left them, as scenery.
  for (ColliderState* s : children) {
    s->body = nullptr;
    m.BuildShape(*s, false);
    m.AddOwnObject(*s);
  }
  for (auto& sp : m.colliders) {
    if (sp->collider->isTrigger && sp->inWorld && &sp->collider->gameObject() == &rb.gameObject()) {
      m.RemoveOwnObject(*sp);
      m.AddOwnObject(*sp);
    }
  }
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
  if (rb.state_) impl_->ApplySettings(*rb.state_);
}

void PhysicsWorld::Register(Collider2D& c) {
  if (c.registered_) return;
  c.registered_ = true;
  impl_->colliders2D.push_back({&c, impl_->nextOrder++});
}

void PhysicsWorld::Unregister(Collider2D& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  Impl& m = *impl_;
  auto it = std::find_if(m.colliders2D.begin(), m.colliders2D.end(),
                         [&](const Impl::Entry2D& e) { return e.collider == &c; });
  if (it == m.colliders2D.end()) return;
  const uint64_t order = it->order;
  m.colliders2D.erase(it);
  std::erase_if(m.pairs2D, [&](const auto& kv) { return kv.first.first == order || kv.first.second == order; });
}

// ---------------------------------------------------------------------------------------------------------
// Queries

namespace {
bool HitTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  if (!(maxDistance > 0)) return false;
  impl_->EnsureSynced();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
  RayCallback callback;
  callback.filter = {mask, HitTriggers(triggers, queriesHitTriggers), nullptr};
  impl_->dynamics.rayTest(from, to, callback);
  if (!callback.best.state) return false;
  Vec3 normal = glm::normalize(FromBt(callback.best.normal));
  if (glm::dot(normal, ray.direction) > 0) normal = -normal;
  hit.distance = callback.best.fraction * length;
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = normal;
  hit.collider = callback.best.state->collider;
  return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(Ray(origin, direction), maxDistance, hit, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance > 0)) return hits;
  impl_->EnsureSynced();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  RayCallback callback;
  callback.collectAll = true;
  callback.filter = {mask, HitTriggers(triggers, queriesHitTriggers), nullptr};
  impl_->dynamics.rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(length)), callback);
  std::sort(callback.all.begin(), callback.all.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.state->order < b.state->order;
  });
  for (const RayCallback::Hit& h : callback.all) {
    const bool seen =
        std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& r) { return r.collider == h.state->collider; });
    if (seen) continue;  // a mesh crossed twice, or several of its triangles: the nearest counts
    RaycastHit r;
    r.distance = h.fraction * length;
    r.point = ray.GetPoint(r.distance);
    r.normal = glm::normalize(FromBt(h.normal));
    if (glm::dot(r.normal, ray.direction) > 0) r.normal = -r.normal;
    r.collider = h.state->collider;
    hits.push_back(r);
  }
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, mask, triggers);
  return out;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
  out.clear();
  impl_->EnsureSynced();
  const float r = std::max(radius, 1e-4f);
  // One sphere and one query object serve every overlap: only the radius and the place change between asks.
  btSphereShape& sphere = impl_->overlapSphere;
  btCollisionObject& query = impl_->overlapQuery;
  sphere.setUnscaledRadius(r);
  query.getWorldTransform().setOrigin(ToBt(center));
  thread_local std::vector<std::pair<ColliderState*, float>> found;
  found.clear();
  OverlapCallback callback(&query, {mask, HitTriggers(triggers, queriesHitTriggers), nullptr}, r, found);
  impl_->dynamics.contactTest(&query, callback);
  // Gaps are compared to the millimetre, so colliders at the same distance keep their enable order instead
  // of being shuffled by rounding in the contact solver.
  auto millimetres = [](float gap) { return static_cast<int64_t>(std::lround(gap * 1000.0f)); };
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    const int64_t ga = millimetres(a.second), gb = millimetres(b.second);
    return ga != gb ? ga < gb : a.first->order < b.first->order;
  });
  for (const auto& [state, gap] : found) out.push_back(state->collider);
  return out.size();
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              LayerMask mask, QueryTriggerInteraction triggers, const Collider* ignore) {
  return CapsuleCast(origin, origin, radius, direction, maxDistance, hit, mask, triggers, ignore);
}

namespace {
// A sphere-ended capsule between p1 and p2 (a sphere when they meet), and the turn that stands Bullet's Y-up
// capsule along p1 -> p2.
std::unique_ptr<btConvexShape> MakeCapsule(Vec3 p1, Vec3 p2, float radius, btQuaternion& turn) {
  const Vec3 axis = p2 - p1;
  const float segment = glm::length(axis);
  const float r = std::max(radius, 1e-4f);
  turn = btQuaternion::getIdentity();
  if (segment < 1e-5f) return std::make_unique<btSphereShape>(r);
  turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / segment));
  return std::make_unique<btCapsuleShape>(r, segment);
}
}  // namespace

bool PhysicsWorld::CapsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                               LayerMask mask, QueryTriggerInteraction triggers, const Collider* ignore) {
  const float dirLength = glm::length(direction);
  if (!(maxDistance > 0) || dirLength < 1e-6f) return false;
  impl_->EnsureSynced();
  const Vec3 dir = direction / dirLength;
  const float length = std::min(maxDistance, kMaxQueryDistance);
  const Vec3 mid = (p1 + p2) * 0.5f;
  btQuaternion turn;
  std::unique_ptr<btConvexShape> shape = MakeCapsule(p1, p2, radius, turn);
  SweepCallback callback;
  callback.filter = {mask, HitTriggers(triggers, queriesHitTriggers), ignore};
  callback.direction = ToBt(dir);
  const btTransform from(turn, ToBt(mid)), to(turn, ToBt(mid + dir * length));
  impl_->dynamics.convexSweepTest(shape.get(), from, to, callback);
  if (!callback.best) return false;
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = FromBt(callback.point);
  hit.normal = glm::normalize(FromBt(callback.normal));
  hit.collider = callback.best->collider;
  return true;
}

Vec3 PhysicsWorld::CapsulePushOut(Vec3 p1, Vec3 p2, float radius, LayerMask mask, const Collider* ignore) {
  impl_->EnsureSynced();
  btQuaternion turn;
  std::unique_ptr<btConvexShape> shape = MakeCapsule(p1, p2, radius, turn);
  btCollisionObject query;
  query.setCollisionShape(shape.get());
  query.setUserIndex(kQueryObject);
  query.setWorldTransform(btTransform(turn, ToBt((p1 + p2) * 0.5f)));
  PushOutCallback callback(&query, {mask, false, ignore});
  impl_->dynamics.contactTest(&query, callback);
  return callback.push;
}

}  // namespace engine
