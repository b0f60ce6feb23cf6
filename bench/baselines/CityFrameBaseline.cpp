/*
 * Rebuilds the engine's current physics world as a second, plain Bullet world and steps it
 * together with a crowd. Mirror comes first: it copies the collision objects, then the joints
 * between them, and stores the car, wheel and ray settings. After that, ReadPoses caches the poses
 * of the objects the engine moves, and Step applies them, pushes the car, casts the rays, and
 * advances the crowd and the world. All of this shares one State, which owns the copies but only
 * points at the engine's objects, so those must still exist whenever ReadPoses runs.
 */
#include "bench/baselines/CityFrameBaseline.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"

namespace bench {

using namespace engine;
using physics_internal::BodyProxy;
using physics_internal::BulletWorld;
using physics_internal::ToBt;
using physics_internal::WorldEntry;

namespace {

// What the pair rule reads of a mirrored object: the engine's own entry data.
struct RawEntry {
  // Tested against the other object's collidesWith and against ray masks; an object left at zero
  // pairs with nothing and is hit by no ray.
  uint32_t layers = 0;
  uint32_t collidesWith = 0;
  const void* owner = nullptr;  // the body it moves with; null when static
  bool dynamic = false;
  bool trigger = false;
};

// Valid only for objects of the mirrored world, whose user pointers hold a RawEntry; the engine's
// own objects carry a WorldEntry there.
RawEntry* RawOf(const btCollisionObject* object) {
  return object ? static_cast<RawEntry*>(object->getUserPointer()) : nullptr;
}

// The engine's pair rule, written out over the raw entries.
struct RawPairFilter : btOverlapFilterCallback {
  // Once installed on the pair cache, this replaces Bullet's own group and mask test.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    RawEntry* a = RawOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    RawEntry* b = RawOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // Equal owners means two parts of one body, or two static objects whose owners are both null.
    if (!a || !b || (!a->owner && !b->owner) || a->owner == b->owner) {
      return false;
    }
    // Without a trigger, at least one side must be dynamic, since two kinematic or static objects
    // cannot push each other.
    if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) {
      return false;
    }
    // For example, layers 0b0100 against collidesWith 0b0110 leaves 0b0100, so the pair is kept.
    return (a->layers & b->collidesWith) != 0;
  }
};

// Finds the closest hit among objects whose layers share a bit with the mask. A non-null skip
// leaves out everything with that owner, which lets the car's wheel rays pass through the car
// itself.
struct MaskedRay : btCollisionWorld::ClosestRayResultCallback {
  MaskedRay(const btVector3& from, const btVector3& to, uint32_t mask, const void* skip)
      : ClosestRayResultCallback(from, to), mask(mask), skip(skip) {
    // Makes Bullet use its GJK convex cast for rays against convex shapes in place of the default
    // subsimplex cast.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    RawEntry* e = RawOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && (e->layers & mask) != 0 && (!skip || e->owner != skip);
  }
  uint32_t mask;
  const void* skip;
};

}  // namespace

struct CityFrameBaseline::State {
  // An object whose pose comes from the engine. The pose is cached here so that Step never has to
  // read the engine's world.
  struct Mover {
    const btCollisionObject* source;
    btCollisionObject* copy;
    btTransform pose;
  };
  struct Caster {
    btCollisionObject* body;
    btVector3 centerOfMass;  // in the object's frame: its rays start at the object, as the game's
  };

  // The world keeps pointers to the configuration, dispatcher, broadphase, filter and solver, so
  // they are declared before it and destroyed after it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  RawPairFilter filter;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<RawEntry>> entries;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  // Maps each engine object to its copy; joints and the car are resolved through it.
  std::unordered_map<const btCollisionObject*, btCollisionObject*> copies;
  std::vector<Mover> movers;
  std::vector<Caster> casters;
  std::vector<DownRay> downRays;
  float rayHeight = 0;
  float rayLength = 0;
  uint32_t rayMask = 0;
  btRigidBody* car = nullptr;
  btVector3 carCenter{0, 0, 0};
  std::vector<CityWheel> wheels;
  float driveForce = 0;
  float speedCap = 0;

  State() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Bounds are refreshed only for active objects, so sleeping fixed geometry costs nothing here.
    world.setForceUpdateAllAabbs(false);
  }
  // The copies are declared after the world and so die before it; they must be taken out first, or
  // the world would be left with dangling pointers. Joints go before the bodies they refer to.
  ~State() {
    for (auto& j : joints) {
      world.removeConstraint(j.get());
    }
    for (auto& o : objects) {
      if (auto* body = btRigidBody::upcast(o.get())) {
        world.removeRigidBody(body);
      } else {
        world.removeCollisionObject(o.get());
      }
    }
  }

  // A copy of its own: the engine may replace its shapes while the mirror runs. Triangle meshes
  // are shared data that outlive both worlds.
  btCollisionShape* CopyShape(const btCollisionShape& source) {
    std::unique_ptr<btCollisionShape> copy;
    switch (source.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        auto& box = static_cast<const btBoxShape&>(source);
        copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithoutMargin());
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        copy =
            std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(source).getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto& capsule = static_cast<const btCapsuleShape&>(source);
        float radius = capsule.getRadius();
        // Bullet's capsule height is the distance between the cap centres: a half height of 0.5
        // gives 1.0 here, and with a radius of 0.3 the capsule is 1.6 long overall.
        float height = 2 * capsule.getHalfHeight();
        if (capsule.getUpAxis() == 0) {
          copy = std::make_unique<btCapsuleShapeX>(radius, height);
        } else if (capsule.getUpAxis() == 2) {
          copy = std::make_unique<btCapsuleShapeZ>(radius, height);
        } else {
          copy = std::make_unique<btCapsuleShape>(radius, height);
        }
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        auto& compound = static_cast<const btCompoundShape&>(source);
        auto out = std::make_unique<btCompoundShape>(true, compound.getNumChildShapes());
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
          // The recursive call stores each child in shapes, which owns it; the compound only
          // points at its children.
          out->addChildShape(compound.getChildTransform(i), CopyShape(*compound.getChildShape(i)));
        }
        copy = std::move(out);
        break;
      }
      case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        auto& scaled = static_cast<const btScaledBvhTriangleMeshShape&>(source);
        // Only the scaling wrapper is new; the triangle mesh below it is shared, and the cast is
        // needed because the constructor takes a non-const pointer.
        copy = std::make_unique<btScaledBvhTriangleMeshShape>(
            const_cast<btBvhTriangleMeshShape*>(scaled.getChildShape()), scaled.getLocalScaling());
        break;
      }
      default:
        // Any other shape type becomes an empty shape, so its object is still mirrored but makes
        // no contacts.
        copy = std::make_unique<btEmptyShape>();
        break;
    }
    copy->setMargin(source.getMargin());
    copy->setUserPointer(source.getUserPointer());
    shapes.push_back(std::move(copy));
    return shapes.back().get();
  }

  // Builds a plain object or a rigid body to match the source. The caller still has to set flags,
  // friction and the user pointer before adding it to the world.
  std::unique_ptr<btCollisionObject> Copy(const btCollisionObject& source) {
    const btRigidBody* body = btRigidBody::upcast(&source);
    btCollisionShape* shape = CopyShape(*source.getCollisionShape());
    if (!body) {
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(shape);
      copy->setWorldTransform(source.getWorldTransform());
      return copy;
    }
    btVector3 inverse = body->getInvInertiaDiagLocal();
    // Bullet stores inverses, with zero for immovable: an inverse mass of 0.001 becomes 1000, and
    // zero stays zero, which Bullet reads as a static body.
    auto invert = [](btScalar v) { return v > 0 ? 1 / v : 0; };
    btScalar mass = invert(body->getInvMass());
    // No motion state is passed, so the pose is whatever setWorldTransform last wrote.
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, shape,
        btVector3(invert(inverse.x()), invert(inverse.y()), invert(inverse.z())));
    auto copy = std::make_unique<btRigidBody>(info);
    copy->setWorldTransform(body->getWorldTransform());
    copy->setDamping(body->getLinearDamping(), body->getAngularDamping());
    copy->setLinearFactor(body->getLinearFactor());
    copy->setAngularFactor(body->getAngularFactor());
    copy->setSleepingThresholds(body->getLinearSleepingThreshold(),
                                body->getAngularSleepingThreshold());
    copy->setFlags(body->getFlags());
    copy->setLinearVelocity(body->getLinearVelocity());
    copy->setAngularVelocity(body->getAngularVelocity());
    return copy;
  }

  // Mirrors one engine object with its filter data and registers it in copies. A source without a
  // WorldEntry keeps zero layers.
  void Add(const btCollisionObject& source) {
    auto* from = static_cast<WorldEntry*>(source.getUserPointer());
    auto entry = std::make_unique<RawEntry>();
    if (from) {
      entry->layers = from->layers;
      entry->collidesWith = from->collidesWith;
      entry->owner = from->owner;
      entry->dynamic = from->owner && !from->owner->component->IsKinematic();
    }
    entry->trigger = source.hasContactResponse() == false;
    std::unique_ptr<btCollisionObject> copy = Copy(source);
    // Flags must be set before the object is added, because addRigidBody treats static, kinematic
    // and dynamic bodies differently.
    copy->setCollisionFlags(source.getCollisionFlags());
    copy->setFriction(source.getFriction());
    copy->setRestitution(source.getRestitution());
    // Also needed before adding: the broadphase may consult the pair filter during insertion, and
    // the filter reads this entry.
    copy->setUserPointer(entry.get());
    // Fixed geometry sleeps, as Bullet puts its own static bodies: its bounds are not redone
    // each step.
    const bool fixed = source.isStaticObject() && !(from && from->owner);
    copy->forceActivationState(fixed ? ISLAND_SLEEPING : source.getActivationState());
    // Bullet derives a kinematic body's velocity from the change since this transform; left at
    // identity, the first step would see a huge jump.
    copy->setInterpolationWorldTransform(source.getWorldTransform());
    if (auto* body = btRigidBody::upcast(copy.get())) {
      // Group 1 and mask -1 decide nothing here, since RawPairFilter and MaskedRay override the
      // tests that would use them.
      world.addRigidBody(body, 1, -1);
      // Has to follow addRigidBody, which gives a dynamic body the world's gravity.
      body->setGravity(btRigidBody::upcast(&source)->getGravity());
    } else {
      world.addCollisionObject(copy.get(), 1, -1);
    }
    // Movers are the non-dynamic objects that can still change place, such as kinematic bodies and
    // their colliders. Dynamic ones are left to this world's own simulation.
    if (!source.isStaticObject() || (from && from->owner)) {
      if (!entry->dynamic) {
        movers.push_back({&source, copy.get(), source.getWorldTransform()});
      }
    }
    copies[&source] = copy.get();
    entries.push_back(std::move(entry));
    objects.push_back(std::move(copy));
  }

  // A body with no rigid copy is replaced by Bullet's shared fixed body, which anchors that end of
  // the joint to the world.
  btRigidBody& BodyFor(const btRigidBody& source) {
    auto it = copies.find(&source);
    btRigidBody* body = it == copies.end() ? nullptr : btRigidBody::upcast(it->second);
    return body ? *body : btTypedConstraint::getFixedBody();
  }

  // Copies only six-axis spring joints and ignores other types. Frames, rotation order, limits and
  // the breaking threshold carry over. Both bodies must already be in copies.
  void AddJoint(btTypedConstraint& source) {
    if (source.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE) {
      return;
    }
    auto& d6 = static_cast<btGeneric6DofSpring2Constraint&>(source);
    auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(
        BodyFor(d6.getRigidBodyA()), BodyFor(d6.getRigidBodyB()), d6.getFrameOffsetA(),
        d6.getFrameOffsetB(), d6.getRotationOrder());
    for (int axis = 0; axis < 3; ++axis) {
      const btTranslationalLimitMotor2& linear = *d6.getTranslationalLimitMotor();
      // Axes 0 to 2 are linear and 3 to 5 angular, hence the offset of three below.
      copy->setLimit(axis, linear.m_lowerLimit[axis], linear.m_upperLimit[axis]);
      const btRotationalLimitMotor2& angular = *d6.getRotationalLimitMotor(axis);
      copy->setLimit(axis + 3, angular.m_loLimit, angular.m_hiLimit);
    }
    copy->setBreakingImpulseThreshold(d6.getBreakingImpulseThreshold());
    // The engine's joints between linked bodies collide only when asked: the same refs.
    bool linkedCollide = d6.getRigidBodyA().checkCollideWith(&d6.getRigidBodyB());
    world.addConstraint(copy.get(), !linkedCollide);
    joints.push_back(std::move(copy));
  }

  // Holds the car up with one damped spring per wheel ray and drives it with a single central
  // force. The forces act in the next world step, so this runs before it.
  void DriveCar() {
    const btTransform& pose = car->getWorldTransform();
    btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
    for (const CityWheel& w : wheels) {
      // Bullet places a body's origin at its centre of mass, so the mount is shifted from the
      // object's frame into that one.
      btVector3 from = pose * (ToBt(w.mount) - carCenter);
      float reach = w.suspension + w.radius;
      MaskedRay ray(from, from - up * reach, w.mask, RawOf(car)->owner);
      world.rayTest(from, ray.m_rayToWorld, ray);
      if (!ray.hasHit()) {
        continue;
      }
      btVector3 at = ray.m_hitPointWorld;
      btVector3 arm = at - pose.getOrigin();
      // With a reach of 0.65 and a hit at fraction 0.8, the spring is compressed by 0.13.
      float compression = reach * (1 - ray.m_closestHitFraction);
      float speed = car->getVelocityInLocalPoint(arm).dot(up);
      // Rising reduces the push and sinking adds to it. At spring 30000, compression 0.13, damper
      // 3000 and a rise of 0.5 it is 3900 - 1500 = 2400. The clamp stops the spring from pulling
      // the car down.
      float push = std::max(0.0f, w.spring * compression - w.damper * speed);
      car->applyForce(up * push, arm);
    }
    btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
    if (car->getLinearVelocity().dot(forward) < speedCap) {
      car->applyCentralForce(forward * driveForce);
    }
    // A sleeping body would not respond to the forces, so the car is kept awake.
    car->activate(true);
  }
};

CityFrameBaseline::CityFrameBaseline(std::shared_ptr<NavMesh> mesh, int agents)
    : state_(std::make_unique<State>()), crowd_(std::move(mesh), agents) {}

CityFrameBaseline::~CityFrameBaseline() = default;

// Appends to the state's lists, so it is meant to run once per instance, while the engine's world
// is the current one.
void CityFrameBaseline::Mirror(const RigidBody& car, std::vector<CityWheel> wheels,
                               float driveForce, float speedCap,
                               std::vector<const RigidBody*> rayCasters, float rayHeight,
                               float rayLength, uint32_t rayMask) {
  State& s = *state_;
  btDiscreteDynamicsWorld& engineWorld = BulletWorld::Current().Dynamics();
  s.world.setGravity(engineWorld.getGravity());
  btCollisionObjectArray& objects = engineWorld.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    s.Add(*objects[i]);
  }
  // Joints come after the objects because BodyFor looks their bodies up in copies.
  for (int i = 0; i < engineWorld.getNumConstraints(); ++i) {
    s.AddJoint(*engineWorld.getConstraint(i));
  }
  auto centerOf = [&](const RigidBody& body) {
    for (int i = 0; i < objects.size(); ++i) {
      auto* entry = static_cast<WorldEntry*>(objects[i]->getUserPointer());
      // The kind is checked first because only a BODY entry may be cast to BodyProxy.
      if (entry && entry->kind == WorldEntry::Kind::BODY &&
          static_cast<BodyProxy*>(entry)->component == &body) {
        return static_cast<BodyProxy*>(entry)->centerOfMass;
      }
    }
    return btVector3(0, 0, 0);
  };
  auto copyOf = [&](const RigidBody& body) -> btCollisionObject* {
    for (int i = 0; i < objects.size(); ++i) {
      auto* entry = static_cast<WorldEntry*>(objects[i]->getUserPointer());
      if (entry && entry->kind == WorldEntry::Kind::BODY &&
          static_cast<BodyProxy*>(entry)->component == &body) {
        return s.copies[objects[i]];
      }
    }
    return nullptr;
  };
  // If the car has no object in the engine's world, the pointer stays null and Step skips the
  // driving; ray casters without one are dropped below.
  if (btCollisionObject* c = copyOf(car)) {
    s.car = btRigidBody::upcast(c);
    s.carCenter = centerOf(car);
  }
  s.wheels = std::move(wheels);
  s.driveForce = driveForce;
  s.speedCap = speedCap;
  for (const RigidBody* body : rayCasters) {
    if (btCollisionObject* c = copyOf(*body)) {
      s.casters.push_back({c, centerOf(*body)});
    }
  }
  s.rayHeight = rayHeight;
  s.rayLength = rayLength;
  s.rayMask = rayMask;
}

// Call after the engine has moved its objects and before Step; otherwise Step reapplies the
// previous poses.
void CityFrameBaseline::ReadPoses() {
  for (State::Mover& m : state_->movers) {
    m.pose = m.source->getWorldTransform();
  }
}

void CityFrameBaseline::SetDownRays(std::vector<DownRay> rays) {
  state_->downRays = std::move(rays);
}

void CityFrameBaseline::Step(float seconds) {
  State& s = *state_;
  for (const State::Mover& m : s.movers) {
    // For kinematic bodies Bullet turns this change of pose into velocity: 0.5 m in a step of 0.02
    // s becomes 25 m/s.
    m.copy->setWorldTransform(m.pose);
  }
  if (s.car) {
    s.DriveCar();
  }
  rayHits_ = 0;
  for (State::Caster& c : s.casters) {
    // Transforming the negated centre of mass gives the object's origin. With the centre at height
    // 0.5 and an unrotated body at 1.5, the origin is at 1, and a rayHeight of 2 starts the ray at
    // 3.
    btVector3 from = c.body->getWorldTransform() * -c.centerOfMass + btVector3(0, s.rayHeight, 0);
    // No owner is skipped, so the mask alone decides whether a ray can hit its own caster.
    MaskedRay ray(from, from - btVector3(0, s.rayLength, 0), s.rayMask, nullptr);
    s.world.rayTest(from, ray.m_rayToWorld, ray);
    rayHits_ += ray.hasHit();
  }
  for (const DownRay& r : s.downRays) {
    btVector3 from = ToBt(r.origin);
    MaskedRay ray(from, from - btVector3(0, r.length, 0), r.mask, nullptr);
    s.world.rayTest(from, ray.m_rayToWorld, ray);
    rayHits_ += ray.hasHit();
  }
  crowd_.Step(seconds);
  // Zero substeps makes Bullet take exactly one step of the given length, with no accumulated
  // remainder.
  s.world.stepSimulation(seconds, 0, seconds);
  contacts_ = 0;
  for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) {
    contacts_ += s.dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
  }
}

// Counts static and kinematic rigid bodies too, but not plain collision objects.
int CityFrameBaseline::BodyCount() const {
  int count = 0;
  for (const auto& o : state_->objects) {
    count += btRigidBody::upcast(o.get()) != nullptr;
  }
  return count;
}

int CityFrameBaseline::JointCount() const {
  return static_cast<int>(state_->joints.size());
}

}  // namespace bench
