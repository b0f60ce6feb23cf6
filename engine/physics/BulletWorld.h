// Private to engine/physics: the Bullet side of the physics world. It owns the Bullet objects
// behind every registered collider, body and joint, keeps them in step with the transforms,
// and rebuilds what changed (shapes, compounds, filters, joints) lazily before the next step or
// query, never while Bullet is stepping. Components reach it through their proxies.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_internal {

inline constexpr float DEFAULT_FRICTION = 0.6f;
inline constexpr float SLEEP_LINEAR = 0.05f;   // m/s
inline constexpr float SLEEP_ANGULAR = 0.05f;  // rad/s

// Per-step velocity factor (1 - drag * step) as Bullet's damping, which it applies as
// (1 - damping)^step.
inline float DampingFor(float drag) {
  const float step = TimeState::FIXED_STEP_SECONDS;
  float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * step);
  return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / step);
}

class BulletWorld;
struct BodyProxy;
struct ColliderProxy;

// The bodies and colliders on one transform; queued for the next sync when its pose changes.
struct PoseWatch final : PoseWatcher {
  BulletWorld* world = nullptr;
  Transform* transform = nullptr;
  BodyProxy* body = nullptr;
  std::vector<ColliderProxy*> colliders;
  bool queued = false;
  uint32_t layers = 0;  // every layer its bodies and colliders were on since it was queued
  void PoseChanged(Transform& changed) override;
};

// What every collision object of the world points at; the pair filter reads it.
struct WorldEntry {
  enum class Kind { BODY, COLLIDER };
  explicit WorldEntry(Kind kind) : kind(kind) {}
  Kind kind;
  BulletWorld* world = nullptr;
  uint32_t layers = 0;         // layer bits of its colliders
  uint32_t collidesWith = 0;   // the layers those collide with
  uint32_t respondsWith = 0;   // of those, the layers that push it back (not report only)
  BodyProxy* owner = nullptr;  // the body it moves with (a body: itself); null when static
  bool trigger = false;
};

struct ColliderProxy : WorldEntry {
  ColliderProxy() : WorldEntry(Kind::COLLIDER) {}
  Collider* collider = nullptr;
  PoseWatch* watch = nullptr;
  uint64_t serial = 0;  // new for each registration
  ColliderGeometry geometry;
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<MeshShape> mesh;
  // Shape extents in its own frame, world units, for the point-inside test of ray casts.
  Vector3 halfExtents;
  float radius = 0;
  float halfSegment = 0;
  int axis = 1;
  btTransform shapeOffset = btTransform::getIdentity();  // from the object's unscaled pose
  std::unique_ptr<btCollisionObject> object;             // when it stands alone in the world
  int childIndex = -1;  // its place in the owner's compound, else -1
  btTransform childLocal = btTransform::getIdentity();  // from the owner's centre of mass
  uint64_t poseVersion = 0;
  uint64_t parentEpoch = 0;  // when its owner was last looked up
  Vector3 scale;
  int layer = 0;
  bool dirty = false;  // shape and placement to rebuild (queued in the world's dirty list)
  bool InCompound() const {
    return owner != nullptr && !trigger && geometry.kind != ColliderGeometry::Kind::MESH;
  }
};

struct JointProxy {
  BulletWorld* world = nullptr;
  ConfigurableJoint* joint = nullptr;
  BodyProxy* bodyA = nullptr;
  BodyProxy* bodyB = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  bool dirty = true;
  bool broken = false;
};

struct BodyProxy : WorldEntry {
  BodyProxy() : WorldEntry(Kind::BODY) { owner = this; }
  RigidBody* component = nullptr;
  PoseWatch* watch = nullptr;
  std::unique_ptr<btRigidBody> body;
  // Null when the body has no child or a single one at its centre of mass, whose shape it
  // then uses directly (Bullet's compound costs more per contact).
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderProxy*> members;   // every collider that moves with this body
  std::vector<ColliderProxy*> children;  // the compound's children, in child order
  btVector3 centerOfMass{0, 0, 0};       // in the object's unscaled frame
  btVector3 inertiaPerKg{1, 1, 1};       // principal moments for a mass of 1 kg
  uint64_t poseVersion = 0;
  Vector3 preStepVelocity;
  // Added since the last step, in world space about the centre of mass; applied at the next.
  btVector3 pendingForce{0, 0, 0};
  btVector3 pendingTorque{0, 0, 0};
  btVector3 pendingImpulse{0, 0, 0};
  btVector3 pendingAngularImpulse{0, 0, 0};
  bool inWorld = false;
  bool kinematic = false;  // as Bullet has it now
  bool dirty = true;       // compound and mass to rebuild

  // Pose of the body's object (not of its centre of mass).
  btTransform ObjectPose() const;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  static BulletWorld& Current();

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  const LayerCollisionMatrix& Layers() const { return layers_; }
  void SetLayers(const LayerCollisionMatrix& matrix);

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  // Mass, kinematic flag, gravity, drag, frozen axes or centre of mass changed.
  void BodyPropertiesChanged(RigidBody& body);
  // The centre of mass setting changed: the compound is rebuilt.
  void BodyShapeChanged(RigidBody& body);
  void AddJoint(ConfigurableJoint& joint);
  void RemoveJoint(ConfigurableJoint& joint);
  void JointChanged(ConfigurableJoint& joint);

  void Step(float stepSeconds);
  // Rebuilds what changed and moves bodies and triggers to their transforms; with `everything`
  // also static colliders. A query passes its layer mask: what it cannot see waits for the next
  // query that can, or the step.
  void Sync(bool everything, uint32_t layers = ~0u);

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    LayerMask mask, bool triggers, const RigidBody* ignored);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     LayerMask mask, bool triggers, const RigidBody* ignored);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, bool triggers);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                    LayerMask mask, bool triggers);
  std::vector<Collider*> OverlapCapsule(Vector3 center, float radius, float height,
                                        Quaternion rotation, LayerMask mask, bool triggers);

  // The collider behind a collision object (and, for a body, its compound child index).
  static ColliderProxy* Resolve(const btCollisionObject* object, int childIndex);
  static ColliderProxy* Resolve(const btCollisionObjectWrapper* wrapper, int childIndex);
  // False for a pair on report-only layers: Bullet finds its contacts, the solver skips them.
  static bool Responds(const btCollisionObject* a, const btCollisionObject* b);
  // The registration serial of a collider in the world; 0 when it is not in it.
  static uint64_t SerialOf(const Collider& collider);
  btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
  // Bodies and joints rebuilt so far (a rebuild costs far more than a move).
  int64_t BodyRebuilds() const { return bodyRebuilds_; }
  int64_t JointRebuilds() const { return jointRebuilds_; }

 private:
  friend struct PoseWatch;
  struct RayHitRecord;
  void Flush();
  void RebuildCollider(ColliderProxy& proxy);
  void BuildShape(ColliderProxy& proxy);
  void RebuildBody(BodyProxy& proxy);
  void ApplyBodyProperties(BodyProxy& proxy);
  void RefilterMembers(BodyProxy& proxy);
  void RebuildJoint(JointProxy& proxy);
  void DropConstraint(JointProxy& proxy);
  void MarkJointsOf(BodyProxy* body);
  void MarkDirty(ColliderProxy& proxy);
  void Retire(std::unique_ptr<btCollisionShape> shape);
  void RemoveStandalone(ColliderProxy& proxy);
  void AddStandalone(ColliderProxy& proxy);
  void SetOwner(ColliderProxy& proxy, BodyProxy* owner);
  BodyProxy* FindOwner(const Collider& collider) const;
  PoseWatch& Watch(Transform& transform);
  void Unwatch(PoseWatch& watch);
  void SyncBody(BodyProxy& proxy);
  void SyncCollider(ColliderProxy& proxy);
  // Brings the watch's bodies and colliders to its transform; false when it holds only static
  // colliders and `everything` is off (those wait for the step).
  bool SyncWatch(PoseWatch& watch, bool everything);
  void WriteBack();
  void ReleaseBrokenJoints();
  void UpdateFilter(ColliderProxy& proxy);
  btTransform ColliderWorldPose(const ColliderProxy& proxy) const;
  // The collider's shape frame in its body's unscaled object frame.
  btTransform ColliderLocalPose(const BodyProxy& body, const ColliderProxy& proxy) const;
  bool ContainsPoint(const ColliderProxy& proxy, const btVector3& point) const;
  std::vector<RayHitRecord> CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                                    LayerMask mask, bool triggers, const RigidBody* ignored,
                                    bool all);
  RaycastHit ToHit(const RayHitRecord& record) const;
  std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                                 bool triggers);

  LayerCollisionMatrix layers_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;  // a ResponseDispatcher
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  MeshShapeCache meshes_;
  ContactTracker contacts_;

  uint64_t nextSerial_ = 1;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // in registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<std::unique_ptr<JointProxy>> joints_;
  std::vector<std::unique_ptr<btCollisionShape>> retired_;  // freed after the next rebuild
  std::vector<ColliderProxy*> dirtyColliders_;
  std::unordered_map<const Transform*, std::unique_ptr<PoseWatch>> watches_;
  std::vector<PoseWatch*> moved_;  // watches whose transforms moved since they were synced
  uint32_t movedLayers_ = 0;       // the union of their layers
  std::vector<std::pair<int, BodyProxy*>> written_;  // WriteBack's list, kept between steps
  bool anyDirty_ = false;
  int64_t bodyRebuilds_ = 0;
  int64_t jointRebuilds_ = 0;
};

}  // namespace engine::physics_internal
