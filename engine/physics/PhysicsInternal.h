#pragma once

// Internal to engine_physics: what the physics world keeps for each collider and body. Only the library's
// own sources include this (and Bullet).

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// glm quaternions are (w, x, y, z); Bullet's constructor takes (x, y, z, w).
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// btCollisionObject::getUserIndex() tells which of the two a Bullet object's user pointer is.
enum UserKind : int { kColliderObject = 1, kBodyObject = 2, kQueryObject = 3 };

struct BodyState;

struct ColliderState {
  Collider* collider = nullptr;
  uint64_t order = 0;  // registration order: ties in overlap results, event order
  ColliderShape shape;
  Vec3 scale{1, 1, 1};
  bool hullShape = false;
  bool wasTrigger = false;  // isTrigger when it last joined or left a body  // a mesh built as its convex hull (it sits
                            // in a moving body)
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  // Its own Bullet object, when it is not part of a body's compound shape.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  btTransform lastPose = btTransform::getIdentity();
  // What the pose was last worked out from: the transform's change count and the collider's centre.
  uint32_t transformChanges = 0;
  Vec3 center{0, 0, 0};
  BodyState* body = nullptr;  // the body whose compound holds this collider
  // Its place among the trigger pairs' candidates (see PhysicsWorld::Impl::triggerPhase).
  btBroadphaseProxy* triggerProxy = nullptr;
};

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderState*> children;  // index = compound child index
  bool inWorld = false;
  bool dirty = true;  // the compound must be rebuilt before the next step
  // The settings the Bullet body was last built with.
  bool kinematic = false;
  bool gravity = true;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  Vec3 scale{1, 1, 1};
  btTransform lastWritten = btTransform::getIdentity();
  uint32_t transformChanges = 0;  // the transform's change count when lastWritten was read
  btBroadphaseProxy* triggerProxy = nullptr;
  // Velocity going into the current step, so a collision reports how fast the two came together rather
  // than what the solver left after the bounce.
  btVector3 approachVelocity{0, 0, 0};
};

}  // namespace engine::detail
