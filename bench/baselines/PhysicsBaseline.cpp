/*
 * Builds a Bullet scene once in the constructor, then advances it one step per call. The boxes
 * share one shape and the triggers another, so shapes, objects and world live in a single state
 * object whose teardown order matters. Kick overwrites the bodies' velocities and wakes them; Step
 * moves the world and recounts the contacts. Layout and kicks depend only on index and round, so a
 * second scene can be built and driven from the same functions.
 */
#include "bench/baselines/PhysicsBaseline.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace bench {

using namespace engine;

using engine::physics_internal::DampingFor;
using engine::physics_internal::DEFAULT_FRICTION;
using engine::physics_internal::SLEEP_ANGULAR;
using engine::physics_internal::SLEEP_LINEAR;
using engine::physics_internal::ToBt;

struct PhysicsBaseline::State {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(GROUND_HALF, 0.5f, GROUND_HALF)};
  btBoxShape bodyShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape triggerShape{ToBt(TriggerSize() * 0.5f)};
  btCollisionObject ground;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;

  // The ground, bodies and triggers are declared after the world and so are destroyed before it.
  // Taking them out here keeps the world's own destructor from touching freed objects.
  ~State() {
    for (auto& b : bodies) {
      world.removeRigidBody(b.get());
    }
    for (auto& t : triggers) {
      world.removeCollisionObject(t.get());
    }
    world.removeCollisionObject(&ground);
  }
};

Vector3 PhysicsBaseline::BodyStart(int index) {
  // A layer is 10 by 10 boxes, 4 apart, and layers are 2 apart. Index 123 is column 3, row 2,
  // layer 1, which gives (-8, 3, -12).
  return {-20.0f + 4.0f * static_cast<float>(index % 10),
          1.0f + 2.0f * static_cast<float>(index / 100),
          -20.0f + 4.0f * static_cast<float>((index / 10) % 10)};
}

Vector3 PhysicsBaseline::KickVelocity(int index, int round) {
  // A fixed scatter: the same numbers every run and on both sides of the comparison.
  unsigned h = static_cast<unsigned>(index) * 2654435761u ^ static_cast<unsigned>(round) * 40503u;
  // The low three decimal digits of h give x and the next three give z, each from -5 to 4.99. If h
  // is 1234567, x is 0.67 and z is -2.66.
  float x = static_cast<float>(h % 1000u) / 100.0f - 5.0f;
  float z = static_cast<float>((h / 1000u) % 1000u) / 100.0f - 5.0f;
  return {x, 4.0f, z};
}

Vector3 PhysicsBaseline::TriggerPosition(int index) {
  // A 5 by 5 grid, 9 apart: index 7 lands at (0, 1, -9). Index 25 falls on the same spot as index
  // 0.
  return {-18.0f + 9.0f * static_cast<float>(index % 5), 1.0f,
          -18.0f + 9.0f * static_cast<float>(index / 5 % 5)};
}

PhysicsBaseline::PhysicsBaseline(int bodies, int triggers) : state_(std::make_unique<State>()) {
  State& s = *state_;
  // The engine world's settings, so only the layer around Bullet differs.
  s.world.setGravity(btVector3(0, -9.81f, 0));
  s.world.setForceUpdateAllAabbs(false);
  s.ground.setFriction(DEFAULT_FRICTION);
  s.ground.setCollisionShape(&s.groundShape);
  s.ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  s.world.addCollisionObject(&s.ground);
  btVector3 inertia;
  s.bodyShape.calculateLocalInertia(1, inertia);
  for (int i = 0; i < bodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &s.bodyShape, inertia);
    info.m_friction = DEFAULT_FRICTION;
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    // The angular drag is read from a default engine RigidBody, so a change to that default
    // carries over to this scene.
    body->setDamping(DampingFor(0), DampingFor(RigidBody().AngularDrag()));
    // There is no motion state to supply the start, so it is set here, before the body joins the
    // world and gets its broadphase bounds.
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(BodyStart(i))));
    s.world.addRigidBody(body.get());
    s.bodies.push_back(std::move(body));
  }
  for (int i = 0; i < triggers; ++i) {
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(&s.triggerShape);
    trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips a pair when neither object is active, so the trigger stays active to keep its
    // contacts with bodies that fall asleep inside it.
    trigger->forceActivationState(DISABLE_DEACTIVATION);
    trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(TriggerPosition(i))));
    // The XOR clears the static bit from the mask, so triggers do not pair with one another.
    s.world.addCollisionObject(trigger.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    s.triggers.push_back(std::move(trigger));
  }
}

PhysicsBaseline::~PhysicsBaseline() = default;

void PhysicsBaseline::Kick(int round) {
  for (size_t i = 0; i < state_->bodies.size(); ++i) {
    state_->bodies[i]->setLinearVelocity(ToBt(KickVelocity(static_cast<int>(i), round)));
    // A sleeping body would not move on a new velocity alone.
    state_->bodies[i]->activate(true);
  }
}

void PhysicsBaseline::Step(float seconds) {
  // With 0 as the substep limit Bullet takes exactly one step of `seconds` and carries no
  // remainder to the next call.
  state_->world.stepSimulation(seconds, 0, seconds);
  contacts_ = 0;
  btDispatcher& dispatcher = *state_->world.getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    // A pair whose bounds overlap without touching can have a manifold with no points: manifolds
    // of 4, 0 and 1 points add up to 5.
    contacts_ += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
  }
}

}  // namespace bench
