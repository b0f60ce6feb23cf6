/*
 * Mirrors the engine's colliders, rigid bodies and joints in a Bullet world and carries poses both
 * ways. Registering or changing something makes a proxy or marks it dirty; Flush later rebuilds
 * colliders, then bodies, then joints. A collider becomes either a child in its body's shape or a
 * collision object of its own, static without a body and kinematic when it follows one. Moved
 * transforms queue their PoseWatch, and Sync brings the queue into Bullet before a step or a
 * query. Step syncs, applies the pending forces, simulates, writes poses back to the transforms
 * and then handles contacts and broken joints.
 */
#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_internal {
namespace {

// Floor for half extents and radii, so a collider scaled flat or to zero still gets a shape with
// some thickness.
constexpr float MIN_EXTENT = 1e-4f;
constexpr float MAX_BOX_MARGIN = 0.04f;

// User pointers of collision objects are stored as WorldEntry*, cast before they become void*. The
// cast back is right only as long as each setUserPointer on an object keeps to that.
WorldEntry* EntryOf(const btCollisionObject* object) {
  return object ? static_cast<WorldEntry*>(object->getUserPointer()) : nullptr;
}

// Null stands for a static collider, which has no body.
bool IsDynamic(const BodyProxy* body) {
  return body != nullptr && !body->kinematic;
}

// Only pairs that can be reported are tested: two different bodies or a body and a static
// collider, on layers that collide; a trigger pair needs a body on one side (kinematic counts),
// a solid pair a dynamic body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    WorldEntry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    WorldEntry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) {
      return false;
    }
    // A collider that follows a body must not collide with that same body, and two static
    // colliders have nothing to report.
    if ((!a->owner && !b->owner) || a->owner == b->owner) {
      return false;
    }
    if (!a->trigger && !b->trigger && !IsDynamic(a->owner) && !IsDynamic(b->owner)) {
      return false;
    }
    // A body's layers are the union of its children's, so a pair that passes here may still hold
    // child pairs that ChildPairFilter refuses.
    return (a->layers & b->collidesWith) != 0;
  }
};

// The solver takes a pair's contacts only when the pair responds.
class ResponseDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    // The base class still rules out objects flagged as having no contact response, which is how
    // triggers stay out of the solver.
    return BulletWorld::Responds(a, b) && btCollisionDispatcher::needsResponse(a, b);
  }
};

// Children of one compound may sit on different layers; Bullet asks per child pair.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  // Shapes, unlike collision objects, carry a ColliderProxy*, set in BuildShape. A shape without
  // one is let through.
  auto* a = static_cast<ColliderProxy*>(s0->getUserPointer());
  auto* b = static_cast<ColliderProxy*>(s1->getUserPointer());
  return !a || !b || (a->layers & b->collidesWith) != 0;
}

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Component(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Number of ancestors, 0 for a root; WriteBack sorts by it.
int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) {
    ++depth;
  }
  return depth;
}

// Leaves the scale out, because a btTransform here holds rotation and position alone; BuildShape
// puts the scale into the shapes.
btTransform PoseOf(const Transform& t) {
  return ToBt(t.Position(), t.Rotation());
}

// Read in the body's own frame (ColliderLocalPose), so the test holds anywhere in the world.
bool IsIdentity(const btTransform& t) {
  const float turn = 1e-5f;
  const float offset = 1e-5f;  // metres
  const btMatrix3x3& r = t.getBasis();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (std::fabs(r[i][j] - (i == j ? 1.0f : 0.0f)) > turn) {
        return false;
      }
    }
  }
  return t.getOrigin().length2() < offset * offset;
}

// The pose of `t`'s unscaled frame in `ancestor`'s, from the local values between them (no world
// positions, whose rounding grows with the distance from the origin).
btTransform PoseBelow(const Transform& t, const Transform& ancestor) {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  // Climbs from `t`, applying each level's scale, rotation and offset. With no rotation, a child
  // at (1,0,0) under a parent at (0,3,0) with scale 2 becomes (1,0,0), then (2,3,0).
  for (const Transform* c = &t; c && c != &ancestor; c = c->Parent()) {
    position = c->LocalRotation() * Vector3::Scale(position, c->LocalScale()) + c->LocalPosition();
    rotation = c->LocalRotation() * rotation;
  }
  // The loop stops before `ancestor`, so its scale is applied here, while its rotation and
  // position stay out of the result.
  return ToBt(Vector3::Scale(position, ancestor.LossyScale()), rotation);
}

// Volume serves as the weight when a body's mass is shared among its children. A capsule is a
// cylinder plus one sphere: radius 0.5 and half segment 0.5 give about 1.309. A mesh counts as
// zero and so adds no mass.
float VolumeOf(const ColliderProxy& p) {
  switch (p.geometry.kind) {
    case ColliderGeometry::Kind::BOX:
      return 8.0f * p.halfExtents.x * p.halfExtents.y * p.halfExtents.z;
    case ColliderGeometry::Kind::SPHERE:
      return 4.0f / 3.0f * Mathf::PI * p.radius * p.radius * p.radius;
    case ColliderGeometry::Kind::CAPSULE:
      return Mathf::PI * p.radius * p.radius * (2.0f * p.halfSegment + 4.0f / 3.0f * p.radius);
    case ColliderGeometry::Kind::MESH:
      return 0.0f;
  }
  return 0.0f;
}

// Every sync refreshes the bounds of what it moves, so a query sees them at once; the step then
// refreshes only what the solver moves (active dynamic bodies), not everything kept awake.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      // Objects that follow a body are kept from sleeping and would pass isActive, so the first
      // test is what leaves them out.
      if (!object->isStaticOrKinematicObject() && object->isActive()) {
        updateSingleAabb(object);
      }
    }
  }
};

}  // namespace

btTransform BodyProxy::ObjectPose() const {
  return PoseOf(component->OwnerTransform());
}

// The dynamics world is handed raw pointers to the other parts, so they must exist before it and
// outlive it.
BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<ResponseDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                configuration_.get())) {
  // Takes the place of Bullet's group and mask test, which is why objects are added with the plain
  // group 1 and mask -1.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // This is a global in Bullet, shared by all worlds in the process, so the filter relies on the
  // shapes' user pointers and not on a particular world.
  gCompoundChildShapePairCallback = &ChildPairFilter;
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  // Static geometry is moved by hand only; its bounds are refreshed when that happens.
  dynamics_->setForceUpdateAllAabbs(false);
}

// Detaches the components before anything is freed: constraints go before the bodies they join,
// velocities are saved in the components, and each proxy_ is cleared so that a component outliving
// the world holds no dangling pointer.
BulletWorld::~BulletWorld() {
  for (auto& j : joints_) {
    DropConstraint(*j);
    j->joint->proxy_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) {
      dynamics_->removeRigidBody(b->body.get());
    }
    b->component->velocity_ = FromBt(b->body->getLinearVelocity());
    b->component->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    b->component->proxy_ = nullptr;
  }
  for (auto& c : colliders_) {
    RemoveStandalone(*c);
    c->collider->proxy_ = nullptr;
  }
  for (auto& [transform, watch] : watches_) {
    // Another watcher may have taken the transform's slot since; that one is left in place.
    if (watch->transform->GetPoseWatcher() == watch.get()) {
      watch->transform->SetPoseWatcher(nullptr);
    }
  }
  // Users are freed before what they point to: joints before bodies, and bodies before the
  // collider shapes they hold.
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
  retired_.clear();
}

BulletWorld& BulletWorld::Current() {
  return PhysicsWorld::Current().Backend();
}

Vector3 BulletWorld::Gravity() const {
  return FromBt(dynamics_->getGravity());
}

void BulletWorld::SetGravity(Vector3 gravity) {
  dynamics_->setGravity(ToBt(gravity));
  for (auto& b : bodies_) {
    if (!b->component->useGravity_) {
      // A body that opts out of gravity keeps zero, whatever the world's value is.
      b->body->setGravity(btVector3(0, 0, 0));
    }
    b->body->activate(true);
  }
}

// The masks are cached in the proxies, so a new matrix means rebuilding each collider, which in
// turn dirties the bodies that have it as a child. An equal matrix returns early to avoid that
// cost.
void BulletWorld::SetLayers(const LayerCollisionMatrix& matrix) {
  if (matrix == layers_) {
    return;
  }
  layers_ = matrix;
  for (auto& c : colliders_) {
    MarkDirty(*c);
  }
}

// 0 stands for a collider that is not registered.
uint64_t BulletWorld::SerialOf(const Collider& collider) {
  return collider.proxy_ ? collider.proxy_->serial : 0;
}

// ---- registration ----

void BulletWorld::AddCollider(Collider& collider) {
  if (collider.proxy_) {
    return;
  }
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->world = this;
  proxy->collider = &collider;
  proxy->serial = nextSerial_++;
  collider.proxy_ = proxy.get();
  // Taken before the unique_ptr moves into the list; the proxy itself stays at the same address.
  ColliderProxy& p = *proxy;
  colliders_.push_back(std::move(proxy));
  p.watch = &Watch(collider.OwnerTransform());
  p.watch->colliders.push_back(&p);
  SetOwner(p, FindOwner(collider));
  // SetOwner returns early for a collider without a body, so the first build has to be asked for
  // here.
  MarkDirty(p);
}

void BulletWorld::RemoveCollider(Collider& collider) {
  ColliderProxy* p = collider.proxy_;
  if (!p) {
    return;
  }
  contacts_.Forget(p->serial);
  RemoveStandalone(*p);
  SetOwner(*p, nullptr);  // queues it as dirty: unqueued below
  std::erase(dirtyColliders_, p);
  std::erase(p->watch->colliders, p);
  Unwatch(*p->watch);
  // The owner's shape may still point to this one until Flush rebuilds the body, so it is retired
  // and not freed.
  Retire(std::move(p->shape));
  collider.proxy_ = nullptr;
  std::erase_if(colliders_, [p](const auto& c) { return c.get() == p; });
}

void BulletWorld::ColliderChanged(Collider& collider) {
  if (ColliderProxy* p = collider.proxy_) {
    MarkDirty(*p);
  }
}

void BulletWorld::AddBody(RigidBody& component) {
  if (component.proxy_) {
    return;
  }
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& b = *proxy;
  b.world = this;
  b.component = &component;
  // No motion state is given: Sync and WriteBack carry the poses. Shape and inertia are
  // placeholders until the first rebuild.
  btRigidBody::btRigidBodyConstructionInfo info(component.mass_, nullptr, &b.empty);
  info.m_friction = DEFAULT_FRICTION;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(static_cast<WorldEntry*>(&b));
  b.body->setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
  b.body->setCenterOfMassTransform(b.ObjectPose());
  b.body->setLinearVelocity(ToBt(component.velocity_));
  b.body->setAngularVelocity(ToBt(component.angularVelocity_));
  // Must be set before the loop below, since FindOwner recognises a body by its proxy.
  component.proxy_ = &b;
  b.watch = &Watch(component.OwnerTransform());
  b.watch->body = &b;
  bodies_.push_back(std::move(proxy));
  // Colliders on this object and below may now have a nearer body. Each is looked up afresh, as a
  // body further down keeps its own.
  for (Collider* c : component.Owner().GetComponentsInChildren<Collider>()) {
    if (c->proxy_ && c->proxy_->world == this) {
      SetOwner(*c->proxy_, FindOwner(*c));
    }
  }
  // Set here too, because a body without colliders gets no mark from SetOwner and still has to
  // enter the world.
  b.dirty = true;
  anyDirty_ = true;
  MarkJointsOf(&b);
}

void BulletWorld::RemoveBody(RigidBody& component) {
  BodyProxy* b = component.proxy_;
  if (!b) {
    return;
  }
  for (auto& j : joints_) {
    if (j->bodyA == b || j->bodyB == b) {
      DropConstraint(*j);
      // Both ends are cleared, not just the removed one, and the joint is marked so that the next
      // Flush rebuilds it.
      j->bodyA = j->bodyB = nullptr;
      j->dirty = true;
      anyDirty_ = true;
    }
  }
  if (b->inWorld) {
    dynamics_->removeRigidBody(b->body.get());
  }
  // Kept in the component so that AddBody can start from the same velocities later.
  component.velocity_ = FromBt(b->body->getLinearVelocity());
  component.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  // Cleared before the colliders are reassigned, so FindOwner passes over this body and finds the
  // next one up, or none.
  component.proxy_ = nullptr;
  b->watch->body = nullptr;
  Unwatch(*b->watch);
  // A copy, because SetOwner erases from b->members while the loop runs.
  std::vector<ColliderProxy*> members = b->members;
  for (ColliderProxy* m : members) {
    SetOwner(*m, FindOwner(*m->collider));
  }
  if (b->compound) {
    Retire(std::move(b->compound));
  }
  std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
}

// Mass, damping, constraints and the like are applied at once, without rebuilding the shape.
void BulletWorld::BodyPropertiesChanged(RigidBody& component) {
  BodyProxy* b = component.proxy_;
  if (!b) {
    return;
  }
  if (b->dirty) {
    return;  // the rebuild applies everything
  }
  ApplyBodyProperties(*b);
}

void BulletWorld::BodyShapeChanged(RigidBody& component) {
  if (BodyProxy* b = component.proxy_) {
    b->dirty = true;
    anyDirty_ = true;
  }
}

void BulletWorld::SetOwner(ColliderProxy& p, BodyProxy* owner) {
  if (p.owner == owner) {
    return;
  }
  if (BodyProxy* old = p.owner) {
    std::erase(old->members, &p);
    // The slot is nulled, not erased, so the remaining children keep the indices Bullet reports
    // until the body is rebuilt.
    std::replace(old->children.begin(), old->children.end(), &p,
                 static_cast<ColliderProxy*>(nullptr));
    old->dirty = true;
  }
  p.owner = owner;
  if (owner) {
    owner->members.push_back(&p);
    owner->dirty = true;
  }
  // Also raises anyDirty_, without which Flush would pass over the two bodies marked above.
  MarkDirty(p);
}

// The nearest registered body wins, starting at the collider's own object. Bodies that have no
// proxy or belong to another world are passed over; null makes the collider static.
BodyProxy* BulletWorld::FindOwner(const Collider& collider) const {
  for (const Transform* t = &collider.OwnerTransform(); t; t = t->Parent()) {
    RigidBody* body = t->Owner().GetComponent<RigidBody>();
    if (body && body->proxy_ && body->proxy_->world == this) {
      return body->proxy_;
    }
  }
  return nullptr;
}

void BulletWorld::MarkDirty(ColliderProxy& p) {
  // The flag keeps a collider from being queued twice.
  if (!p.dirty) {
    p.dirty = true;
    dirtyColliders_.push_back(&p);
  }
  anyDirty_ = true;
}

// Holds a replaced shape until the end of Flush, when the rebuilt bodies no longer point to it.
void BulletWorld::Retire(std::unique_ptr<btCollisionShape> shape) {
  if (shape) {
    retired_.push_back(std::move(shape));
  }
}

// ---- rebuilding ----

void BulletWorld::Flush() {
  if (!anyDirty_) {
    return;
  }
  // Cleared before the work, so a mark made during the rebuilds is kept for the next Flush.
  anyDirty_ = false;
  std::vector<ColliderProxy*> dirty;
  dirty.swap(dirtyColliders_);
  for (ColliderProxy* c : dirty) {
    RebuildCollider(*c);
  }
  // Bodies come after colliders, because RebuildCollider can mark its owner dirty and RebuildBody
  // needs the new shapes.
  for (auto& b : bodies_) {
    if (b->dirty) {
      RebuildBody(*b);
    }
  }
  for (auto& j : joints_) {
    if (j->dirty) {
      RebuildJoint(*j);
    }
  }
  retired_.clear();
}

void BulletWorld::RebuildCollider(ColliderProxy& p) {
  Collider& c = *p.collider;
  const Transform& t = c.OwnerTransform();
  // Read before the rebuild: a collider that stops being a child, for example by becoming a
  // trigger, must still make its old body rebuild.
  bool wasInCompound = p.childIndex >= 0;
  RemoveStandalone(p);
  Retire(std::move(p.shape));
  p.geometry = c.Geometry();
  p.trigger = c.IsTrigger();
  p.layer = c.Owner().Layer();
  p.scale = t.LossyScale();
  // Records the pose this build used, so SyncCollider does not take it for a new move.
  p.poseVersion = t.PoseVersion();
  p.layers = static_cast<uint32_t>(LayerMask::Of(p.layer).bits);
  p.collidesWith = layers_.CollisionMask(p.layer).bits;
  p.respondsWith = layers_.ResponseMask(LayerMask::Of(p.layer)).bits;
  BuildShape(p);
  p.dirty = false;
  // A collider standing alone beside its body changes neither the body's shape nor its mass, so
  // that body is left as it is.
  if (p.owner && (wasInCompound || p.InCompound())) {
    p.owner->dirty = true;
  }
  if (!p.InCompound()) {
    p.childIndex = -1;
    AddStandalone(p);
  }
  if (p.owner && p.geometry.kind == ColliderGeometry::Kind::MESH &&
      !p.owner->component->isKinematic_) {
    Log::Warning("MeshCollider on '" + c.Owner().Name() +
                 "' under a dynamic body: it follows the body but adds no mass; use box, sphere "
                 "or capsule colliders there");
  }
}

void BulletWorld::BuildShape(ColliderProxy& p) {
  const ColliderGeometry& g = p.geometry;
  Vector3 s = Abs(p.scale);
  // The centre takes the signed scale and the extents its absolute value. Centre (1,0,0) and size
  // 1 at scale (-2,1,1) give an offset of (-2,0,0) and a half extent of 1 along x.
  p.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(g.center, p.scale)));
  switch (g.kind) {
    case ColliderGeometry::Kind::BOX: {
      Vector3 half = Vector3::Scale(Abs(g.size), s) * 0.5f;
      half = Vector3::Max(half, Vector3{MIN_EXTENT, MIN_EXTENT, MIN_EXTENT});
      p.halfExtents = half;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      float smallest = std::min({half.x, half.y, half.z});
      // The margin shrinks with thin boxes: a smallest half extent of 0.1 gives 0.02, while 0.5
      // would give 0.1 and is capped at 0.04.
      box->setMargin(std::min(MAX_BOX_MARGIN, smallest * 0.2f));
      p.shape = std::move(box);
      break;
    }
    case ColliderGeometry::Kind::SPHERE: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,3,2)
      // becomes 1.5.
      p.radius = std::max(MIN_EXTENT, std::fabs(g.radius) * std::max({s.x, s.y, s.z}));
      p.shape = std::make_unique<btSphereShape>(p.radius);
      break;
    }
    case ColliderGeometry::Kind::CAPSULE: {
      int axis = std::clamp(g.direction, 0, 2);
      // The two axes across the capsule, found by wrapping round: for axis 1 they are 2 and 0. The
      // larger scale sets the radius.
      float across = std::max(Component(s, (axis + 1) % 3), Component(s, (axis + 2) % 3));
      float radius = std::max(MIN_EXTENT, std::fabs(g.radius) * across);
      // The height includes both caps and is raised to the diameter at least, so the segment
      // cannot turn negative. Height 2 with radius 0.5 leaves a segment of 1; height 0.5 becomes 1
      // and leaves a sphere.
      float height = std::max(std::fabs(g.height) * Component(s, axis), 2.0f * radius);
      p.axis = axis;
      p.radius = radius;
      p.halfSegment = 0.5f * (height - 2.0f * radius);
      // Bullet's capsules take the distance between the cap centres, not the full height.
      float segment = 2.0f * p.halfSegment;
      if (axis == 0) {
        p.shape = std::make_unique<btCapsuleShapeX>(radius, segment);
      } else if (axis == 1) {
        p.shape = std::make_unique<btCapsuleShape>(radius, segment);
      } else {
        p.shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
      }
      break;
    }
    case ColliderGeometry::Kind::MESH: {
      // The vertices carry their own positions, so a mesh has no centre offset.
      p.shapeOffset.setIdentity();
      p.mesh = meshes_.Get(g.mesh, p.collider->Owner().Name());
      // Without a usable mesh the collider keeps no shape, and AddStandalone and RebuildBody pass
      // over it.
      if (p.mesh) {
        // The tree holds the unscaled mesh; this wrapper applies the signed scale, mirroring
        // included.
        p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(p.mesh->tree.get(), ToBt(p.scale));
      }
      break;
    }
  }
  if (p.shape) {
    // Stored as ColliderProxy*, which is what ChildPairFilter and Resolve cast it back to.
    p.shape->setUserPointer(&p);
  }
}

void BulletWorld::AddStandalone(ColliderProxy& p) {
  if (!p.shape) {
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(p.shape.get());
  object->setUserPointer(static_cast<WorldEntry*>(&p));
  object->setFriction(DEFAULT_FRICTION);
  // A collider with a body moves along with it and is kinematic; one without stays static.
  int flags =
      p.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  object->setCollisionFlags(flags);
  if (p.trigger || p.owner) {
    // Keeps the pair alive against bodies that fall asleep inside.
    object->forceActivationState(DISABLE_DEACTIVATION);
  }
  btTransform pose = ColliderWorldPose(p);
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  dynamics_->addCollisionObject(object.get(), 1, -1);
  p.object = std::move(object);
}

void BulletWorld::RemoveStandalone(ColliderProxy& p) {
  if (p.object) {
    dynamics_->removeCollisionObject(p.object.get());
    p.object.reset();
  }
}

btTransform BulletWorld::ColliderWorldPose(const ColliderProxy& p) const {
  return PoseOf(p.collider->OwnerTransform()) * p.shapeOffset;
}

// Pose in the body's unscaled frame, measured from the object's origin; callers subtract the
// centre of mass.
btTransform BulletWorld::ColliderLocalPose(const BodyProxy& b, const ColliderProxy& p) const {
  const Transform& body = b.component->OwnerTransform();
  const Transform& collider = p.collider->OwnerTransform();
  if (&collider == &body) {
    return p.shapeOffset;
  }
  return PoseBelow(collider, body) * p.shapeOffset;
}

// Gathers the members that belong in the body's shape, works out the centre of mass and inertia
// from their volumes, picks the shape and puts the body back through ApplyBodyProperties. The
// colliders must have been rebuilt first.
void BulletWorld::RebuildBody(BodyProxy& b) {
  ++bodyRebuilds_;
  RigidBody& rb = *b.component;
  // Taken out while its shape and masks change, so that adding it again makes Bullet find its
  // pairs afresh.
  if (b.inWorld) {
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  const btTransform objectPose = b.ObjectPose();
  b.children.clear();
  std::vector<btTransform> offsets;
  std::vector<float> volumes;
  float totalVolume = 0;
  btVector3 weighted(0, 0, 0);
  uint32_t layers = 0;
  for (ColliderProxy* m : b.members) {
    m->childIndex = -1;
    if (!m->InCompound() || !m->shape) {
      continue;
    }
    b.children.push_back(m);
    offsets.push_back(ColliderLocalPose(b, *m));
    float volume = VolumeOf(*m);
    volumes.push_back(volume);
    totalVolume += volume;
    // Each child pulls the centre by its volume: 1 cubic metre at x = 0 and 3 at x = 4 put it at x
    // = 3.
    weighted += offsets.back().getOrigin() * volume;
    layers |= m->layers;
    m->poseVersion = m->collider->OwnerTransform().PoseVersion();
  }
  btVector3 com(0, 0, 0);
  // A custom centre is in local units and gets the object's scale. Without one and without any
  // volume, the centre stays at the object's origin.
  if (rb.customCenterOfMass_) {
    com = ToBt(Vector3::Scale(rb.centerOfMass_, rb.OwnerTransform().LossyScale()));
  } else if (totalVolume > 0) {
    com = weighted / totalVolume;
  }
  b.centerOfMass = com;

  // Inertia per kilogram: each child's share of the mass by volume, moved to the centre of mass.
  btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (size_t i = 0; i < b.children.size(); ++i) {
    btTransform local = offsets[i];
    // Bullet puts a body's origin at its centre of mass, so the children are placed relative to
    // that.
    local.setOrigin(local.getOrigin() - com);
    compound->addChildShape(local, b.children[i]->shape.get());
    b.children[i]->childIndex = static_cast<int>(i);
    b.children[i]->childLocal = local;
    if (totalVolume > 0) {
      float share = volumes[i] / totalVolume;
      btVector3 moments;
      // Passing the child's share as its mass gives moments for one kilogram of the whole body,
      // along the shape's own axes.
      b.children[i]->shape->calculateLocalInertia(share, moments);
      const btMatrix3x3& r = local.getBasis();
      btMatrix3x3 diag(moments.x(), 0, 0, 0, moments.y(), 0, 0, 0, moments.z());
      // Turns those moments from the shape's axes to the body's.
      btMatrix3x3 rotated = r * diag * r.transpose();
      btVector3 d = local.getOrigin();
      // Parallel axis term for a child away from the centre of mass. For d = (2,0,0) it is 0 about
      // x and 4 about y and z, so a share of 0.5 adds 2 to each of those two.
      btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                        -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                        -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
      for (int row = 0; row < 3; ++row) {
        inertia[row] += rotated[row] + shift[row] * share;
      }
    }
  }
  if (totalVolume > 0) {
    const float floor = 1e-4f;
    // Just the diagonal is kept, as Bullet takes inertia as three moments along the body's axes.
    // The floor keeps a tiny shape from having next to no resistance to turning.
    b.inertiaPerKg = btVector3(std::max(floor, inertia[0][0]), std::max(floor, inertia[1][1]),
                               std::max(floor, inertia[2][2]));
  } else {
    b.inertiaPerKg = btVector3(1, 1, 1) / 6.0f;  // a one-metre cube
  }
  b.layers = layers;
  b.collidesWith = layers_.CollisionMask(LayerMask{layers}).bits;
  b.respondsWith = layers_.ResponseMask(LayerMask{layers}).bits;
  if (b.children.empty()) {
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
  } else if (b.children.size() == 1 && IsIdentity(b.children[0]->childLocal)) {
    b.body->setCollisionShape(b.children[0]->shape.get());
    b.compound.reset();
  } else {
    // The body is switched to the new shape before the assignment below frees the old compound.
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
  }
  // Moves from the object's origin to its centre of mass; WriteBack undoes this shift.
  b.body->setCenterOfMassTransform(objectPose * btTransform(btQuaternion::getIdentity(), com));
  b.poseVersion = rb.OwnerTransform().PoseVersion();
  b.dirty = false;
  ApplyBodyProperties(b);
  MarkJointsOf(&b);
}

void BulletWorld::ApplyBodyProperties(BodyProxy& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  bool kinematicNow = (body.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
  bool switched = kinematicNow != rb.isKinematic_;
  // The pair filter depends on whether a body is kinematic and is asked when the body enters the
  // broadphase, so a switch means taking it out and adding it again.
  bool readd = !b.inWorld || switched;
  if (b.inWorld && readd) {
    dynamics_->removeRigidBody(&body);
    b.inWorld = false;
  }
  // Must be current before members or the body are added again, because PairFilter reads it.
  b.kinematic = rb.isKinematic_;
  if (switched) {
    RefilterMembers(b);
  }
  auto frozen = [&](RigidBodyConstraints bit) {
    // A factor of 0 locks the axis and 1 leaves it free.
    return HasAny(rb.constraints_, bit) ? 0.0f : 1.0f;
  };
  body.setLinearFactor(btVector3(frozen(RigidBodyConstraints::FREEZE_POSITION_X),
                                 frozen(RigidBodyConstraints::FREEZE_POSITION_Y),
                                 frozen(RigidBodyConstraints::FREEZE_POSITION_Z)));
  body.setAngularFactor(btVector3(frozen(RigidBodyConstraints::FREEZE_ROTATION_X),
                                  frozen(RigidBodyConstraints::FREEZE_ROTATION_Y),
                                  frozen(RigidBodyConstraints::FREEZE_ROTATION_Z)));
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic_) {
    // Zero mass makes Bullet flag the body as static, so the kinematic flags are written after
    // this call.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Inertia is stored per kilogram, so a new mass needs no rebuild.
    body.setMassProps(rb.mass_, b.inertiaPerKg * rb.mass_);
    body.setCollisionFlags(flags);
    if (body.getActivationState() == DISABLE_DEACTIVATION) {
      // Has to be forced: Bullet's setActivationState does not leave DISABLE_DEACTIVATION.
      body.forceActivationState(ACTIVE_TAG);
    }
  }
  body.setDamping(DampingFor(rb.drag_), DampingFor(rb.angularDrag_));
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // Without this flag Bullet would give the body the world's gravity when it is added or when that
  // gravity changes.
  body.setFlags(rb.useGravity_ ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  if (readd) {
    dynamics_->addRigidBody(&body, 1, -1);
    b.inWorld = true;
  }
  // Comes after the mass and after adding: Bullet keeps gravity as a force derived from the mass,
  // and adding a body can overwrite it.
  body.setGravity(rb.useGravity_ ? dynamics_->getGravity() : btVector3(0, 0, 0));
  body.updateInertiaTensor();
  body.activate(true);
}

// The pair rule reads whether a body is dynamic: colliders standing alone beside it (meshes
// under it) meet their pairs again.
void BulletWorld::RefilterMembers(BodyProxy& b) {
  for (ColliderProxy* m : b.members) {
    // Trigger pairs do not depend on whether the body is dynamic, so triggers keep theirs.
    if (m->object && !m->trigger) {
      dynamics_->removeCollisionObject(m->object.get());
      dynamics_->addCollisionObject(m->object.get(), 1, -1);
    }
  }
}

// ---- pose sync ----

void PoseWatch::PoseChanged(Transform&) {
  // The layers before and after a layer change: a query on either must see the change.
  uint32_t now = body ? body->layers : 0;
  for (const ColliderProxy* c : colliders) {
    now |= LayerMask::Of(c->layer).bits | LayerMask::Of(transform->Owner().Layer()).bits;
  }
  // Layers pile up until the watch is synced, so several moves in between are all covered by one
  // queue entry.
  layers |= now;
  world->movedLayers_ |= now;
  if (!queued) {
    queued = true;
    world->moved_.push_back(this);
  }
}

// One watch serves a transform, shared by the body and all colliders on it, and is made on first
// use.
PoseWatch& BulletWorld::Watch(Transform& transform) {
  std::unique_ptr<PoseWatch>& watch = watches_[&transform];
  if (!watch) {
    watch = std::make_unique<PoseWatch>();
    watch->world = this;
    watch->transform = &transform;
    transform.SetPoseWatcher(watch.get());
    transform.PoseVersion();  // read: the next change is told
  }
  return *watch;
}

void BulletWorld::Unwatch(PoseWatch& watch) {
  // Still in use by a body or another collider on the same object.
  if (watch.body || !watch.colliders.empty()) {
    return;
  }
  if (watch.transform->GetPoseWatcher() == &watch) {
    watch.transform->SetPoseWatcher(nullptr);
  }
  // The queue holds raw pointers, so the watch must leave it before it is destroyed below.
  std::erase(moved_, &watch);
  watches_.erase(watch.transform);
}

void BulletWorld::Sync(bool everything, uint32_t layers) {
  // Queries ask for a sync each time: only what moved or changed since the last one, and what
  // the query can see, is done.
  const bool all = layers == ~0u;  // the step's and a query's on every layer
  // For example, moves on layer bits 0100 do not concern a query on 0011, so it returns at once
  // unless something is dirty.
  if (!anyDirty_ && (moved_.empty() || (!all && (movedLayers_ & layers) == 0))) {
    return;
  }
  // Rebuilds first, so the moves below meet current shapes and owners; the second Flush handles
  // what those moves marked, such as a new scale or layer.
  Flush();
  std::vector<PoseWatch*> moved;
  moved.swap(moved_);
  movedLayers_ = 0;
  for (PoseWatch* watch : moved) {
    if ((all || (watch->layers & layers) != 0) && SyncWatch(*watch, everything)) {
      watch->queued = false;
      watch->layers = 0;
      watch->transform->PoseVersion();  // read: the next change is told
    } else {
      // Put off: it keeps `queued` and its layers, so PoseChanged will not add it twice and a
      // later Sync still finds it.
      moved_.push_back(watch);
      movedLayers_ |= watch->layers;
    }
  }
  Flush();
}

// Returns false to leave the watch queued. That happens when a query does not ask for everything
// and the object has just static, solid colliders; Step asks for everything and picks them up.
bool BulletWorld::SyncWatch(PoseWatch& watch, bool everything) {
  if (!everything && !watch.body &&
      std::none_of(watch.colliders.begin(), watch.colliders.end(),
                   [](const ColliderProxy* c) { return c->owner || c->trigger; })) {
    return false;
  }
  if (watch.body) {
    SyncBody(*watch.body);
  }
  // SyncCollider may move a collider to another body, never out of the watch.
  for (size_t i = 0; i < watch.colliders.size(); ++i) {
    SyncCollider(*watch.colliders[i]);
  }
  return true;
}

void BulletWorld::SyncBody(BodyProxy& b) {
  uint64_t version = b.component->OwnerTransform().PoseVersion();
  // WriteBack stores the version it causes, so a pose that came from the simulation is not fed
  // back. A dirty body gets its pose from RebuildBody.
  if (version == b.poseVersion || b.dirty) {
    return;
  }
  b.poseVersion = version;
  btTransform pose = b.ObjectPose() * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
  if (b.component->isKinematic_) {
    // Bullet derives the kinematic velocity from the move over the step.
    b.body->setWorldTransform(pose);
  } else {
    // Velocity is kept across the move, and waking the body lets one that was asleep react to its
    // new place.
    b.body->setCenterOfMassTransform(pose);
    b.body->activate(true);
  }
  if (b.inWorld) {
    // The step's own refresh covers active dynamic bodies, and a query may come before it, so the
    // bounds are updated here.
    dynamics_->updateSingleAabb(b.body.get());
  }
}

void BulletWorld::SyncCollider(ColliderProxy& p) {
  if (p.dirty) {
    return;
  }
  const SceneObject& object = p.collider->Owner();
  // The layer decides the cached masks, so a change needs a rebuild and not just a move.
  if (object.Layer() != p.layer) {
    MarkDirty(p);
    return;
  }
  const Transform& t = object.transform;
  uint64_t version = t.PoseVersion();
  if (version == p.poseVersion) {
    return;
  }
  p.poseVersion = version;
  // Only a new parent somewhere can give it another body (bodies coming and going reassign
  // their colliders themselves).
  if (uint64_t parents = Transform::ParentEpoch(); parents != p.parentEpoch) {
    p.parentEpoch = parents;
    BodyProxy* owner = FindOwner(*p.collider);
    if (owner != p.owner) {
      SetOwner(p, owner);
      return;
    }
  }
  // The scale is built into the shape, so it cannot be changed by moving the collider.
  if (!(t.LossyScale() == p.scale)) {
    MarkDirty(p);
    return;
  }
  if (p.object) {
    p.object->setWorldTransform(ColliderWorldPose(p));
    dynamics_->updateSingleAabb(p.object.get());
  } else if (p.childIndex >= 0 && p.owner && !p.owner->dirty) {
    BodyProxy& b = *p.owner;
    if (&p.collider->OwnerTransform() == &b.component->OwnerTransform()) {
      return;  // on the body's own object it moves with the body
    }
    btTransform local = ColliderLocalPose(b, p);
    local.setOrigin(local.getOrigin() - b.centerOfMass);
    // Moving a child changes where its shape sits; the body's centre of mass and inertia stay as
    // RebuildBody left them.
    p.childLocal = local;
    if (!b.compound) {
      // A lone child moved off the centre of mass: the body needs a compound now.
      if (!IsIdentity(local)) {
        b.dirty = true;
        anyDirty_ = true;
      }
      return;
    }
    b.compound->updateChildTransform(p.childIndex, local, true);
    if (b.inWorld) {
      dynamics_->updateSingleAabb(b.body.get());
    }
  }
}

// Copies simulated poses to the transforms. Kinematic and sleeping bodies are skipped: the first
// take their pose from the transform, the second have not moved.
void BulletWorld::WriteBack() {
  std::vector<std::pair<int, BodyProxy*>>& moved = written_;
  moved.clear();
  for (auto& b : bodies_) {
    if (b->inWorld && !b->component->isKinematic_ && b->body->isActive()) {
      moved.emplace_back(Depth(b->component->OwnerTransform()), b.get());
    }
  }
  // Parents first, so a child body's pose is written after the parent moved it.
  std::stable_sort(moved.begin(), moved.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& entry : moved) {
    BodyProxy* b = entry.second;
    // Reverses the shift to the centre of mass. Unrotated, with the centre at (0,1,0) and Bullet's
    // pose at (5,3,0), the object goes to (5,2,0).
    btTransform pose = b->body->getCenterOfMassTransform() *
                       btTransform(btQuaternion::getIdentity(), -b->centerOfMass);
    b->component->OwnerTransform().SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                          FromBt(pose.getRotation()));
  }
  // The compound's children moved with the body; triggers and meshes that follow it are moved
  // by the next sync, so their versions stay as they were.
  for (auto& entry : moved) {
    BodyProxy* b = entry.second;
    // Runs after all poses are written, because moving a parent also changes the versions below
    // it. With these stored, the next Sync sees nothing new for the body.
    b->poseVersion = b->component->OwnerTransform().PoseVersion();
    for (ColliderProxy* child : b->children) {
      // SetOwner leaves null in the slot of a child that went to another body.
      if (child) {
        child->poseVersion = child->collider->OwnerTransform().PoseVersion();
      }
    }
  }
}

// The sync comes first so that forces act on rebuilt, correctly placed bodies. Poses are written
// before Dispatch, so whatever it calls finds the objects where the step left them.
void BulletWorld::Step(float stepSeconds) {
  Sync(true);
  const btVector3 zero(0, 0, 0);
  for (auto& b : bodies_) {
    btRigidBody& body = *b->body;
    if (!b->component->isKinematic_) {
      body.applyCentralForce(b->pendingForce);
      body.applyTorque(b->pendingTorque);
      body.applyCentralImpulse(b->pendingImpulse);
      body.applyTorqueImpulse(b->pendingAngularImpulse);
    }
    // Cleared for kinematic bodies as well, so forces given to one are dropped and do not wait for
    // it to become dynamic.
    b->pendingForce = b->pendingTorque = b->pendingImpulse = b->pendingAngularImpulse = zero;
    // Taken after the impulses, which change the velocity at once, and before the solver alters
    // it.
    b->preStepVelocity = FromBt(body.getLinearVelocity());
  }
  // Zero substeps makes Bullet advance by exactly this time in one step, without its own
  // accumulator.
  dynamics_->stepSimulation(stepSeconds, 0, stepSeconds);
  WriteBack();
  contacts_.Collect(*dispatcher_);
  ReleaseBrokenJoints();
  contacts_.Dispatch();
}

// ---- lookups ----

bool BulletWorld::Responds(const btCollisionObject* a, const btCollisionObject* b) {
  const WorldEntry* x = EntryOf(a);
  const WorldEntry* y = EntryOf(b);
  // An object without an entry is left to Bullet's own rule in needsResponse.
  return !x || !y || (x->layers & y->respondsWith) != 0;
}

// Finds the collider behind a Bullet object and child index. The result can be null, for an
// unknown object, an index out of range or a child that has since left the body.
ColliderProxy* BulletWorld::Resolve(const btCollisionObject* object, int childIndex) {
  WorldEntry* entry = EntryOf(object);
  if (!entry) {
    return nullptr;
  }
  if (entry->kind == WorldEntry::Kind::COLLIDER) {
    return static_cast<ColliderProxy*>(entry);
  }
  auto* body = static_cast<BodyProxy*>(entry);
  // A body without a compound uses its one child's shape directly, so the index says nothing here.
  if (!body->compound) {
    return body->children.size() == 1 ? body->children[0] : nullptr;
  }
  if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) {
    return nullptr;
  }
  return body->children[static_cast<size_t>(childIndex)];
}

ColliderProxy* BulletWorld::Resolve(const btCollisionObjectWrapper* wrapper, int childIndex) {
  // Climbs from the innermost shape: a mesh triangle has no proxy, but the mesh around it does. A
  // compound has none either, so the child index settles that case below.
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
    if (auto* p = static_cast<ColliderProxy*>(w->getCollisionShape()->getUserPointer())) {
      return p;
    }
  }
  return wrapper ? Resolve(wrapper->getCollisionObject(), childIndex) : nullptr;
}

}  // namespace engine::physics_internal
