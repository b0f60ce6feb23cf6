/*
 * Sets up a ground and a grid of cars once, then repeats one drive command before each world step.
 * A car is a motion state, a rigid body and a raycast vehicle, kept at the same index of three
 * vectors. The cars share one compound shape, one tuning and one raycaster. Each body's origin is
 * its centre of mass, so the chassis box and the mount heights are shifted to suit.
 */
#include "bench/baselines/VehicleBaseline.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics/BulletMath.h"

namespace bench {

using namespace engine;

using engine::physics_internal::ToBt;

namespace {
constexpr int COLUMNS = 10;
}

struct VehicleBaseline::State {
  explicit State(const VehicleBaselineParams& p) : params(p) {}

  VehicleBaselineParams params;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // The ground shape keeps a pointer to this mesh, so the mesh is declared first and destroyed
  // after it.
  btTriangleMesh groundMesh;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  std::unique_ptr<btRigidBody> ground;
  std::unique_ptr<btBoxShape> chassisShape;
  btCompoundShape compound;
  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster{&world};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  // Vehicles leave before the bodies they act on, and everything leaves before the members are
  // destroyed, because the world is declared earlier and outlives them.
  ~State() {
    for (auto& v : vehicles) {
      world.removeVehicle(v.get());
    }
    for (auto& b : bodies) {
      world.removeRigidBody(b.get());
    }
    if (ground) {
      world.removeRigidBody(ground.get());
    }
  }
};

Vector3 VehicleBaseline::CarStart(int index, float spacing) {
  // Columns run from -5 to 4 spacings, so the grid is not quite centred on x. With spacing 80,
  // index 23 is column 3, row 2, and starts at (-160, 0, 160).
  return {static_cast<float>(index % COLUMNS - COLUMNS / 2) * spacing, 0,
          static_cast<float>(index / COLUMNS) * spacing};
}

std::array<Vector3, 4> VehicleBaseline::GroundCorners(float groundHalf) {
  const float h = groundHalf;
  // This order makes both ground triangles face up: for a half size of 1, the first has edges (0,
  // 0, 2) and (2, 0, 2), whose cross product is (0, 4, 0).
  return {Vector3{-h, 0, -h}, Vector3{-h, 0, h}, Vector3{h, 0, h}, Vector3{h, 0, -h}};
}

VehicleBaseline::VehicleBaseline(const VehicleBaselineParams& params)
    : state_(std::make_unique<State>(params)) {
  State& s = *state_;
  const VehicleBaselineParams& p = s.params;
  std::array<Vector3, 4> corners = GroundCorners(p.groundHalf);
  s.groundMesh.addTriangle(ToBt(corners[0]), ToBt(corners[1]), ToBt(corners[2]));
  s.groundMesh.addTriangle(ToBt(corners[0]), ToBt(corners[2]), ToBt(corners[3]));
  s.groundShape = std::make_unique<btBvhTriangleMeshShape>(&s.groundMesh, true);
  s.world.setGravity(btVector3(0, -9.81f, 0));
  // Mass 0 makes the body static in Bullet.
  s.ground = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(0, nullptr, s.groundShape.get()));
  s.world.addRigidBody(s.ground.get());
  s.chassisShape = std::make_unique<btBoxShape>(ToBt(p.chassisSize * 0.5f));
  // With the box centre at height 0.8 and the centre of mass at 0.3, the box sits 0.5 above the
  // body's origin.
  s.compound.addChildShape(
      btTransform(btQuaternion::getIdentity(), ToBt(p.chassisCenter - p.centerOfMass)),
      s.chassisShape.get());
  btVector3 inertia;
  s.compound.calculateLocalInertia(p.mass, inertia);
  s.tuning.m_suspensionStiffness = p.springStiffness / (p.mass / 4);
  s.tuning.m_suspensionCompression = p.suspensionCompression;
  s.tuning.m_suspensionDamping = p.suspensionDamping;
  // Metres to centimetres: 0.2 becomes 20. addWheel copies the tuning into each wheel, so these
  // values must be set before the cars are built.
  s.tuning.m_maxSuspensionTravelCm = p.suspensionDistance * 100;
  s.tuning.m_frictionSlip = p.frictionSlip;
  for (int i = 0; i < p.cars; ++i) {
    // Raises the origin so that the mounts start at mountHeight: with mountHeight 0.5 and a centre
    // of mass at 0.3, the origin is at 0.8 and the mounts, 0.3 below it, at 0.5.
    btVector3 at = ToBt(CarStart(i, p.spacing)) + btVector3(0, p.mountHeight + p.centerOfMass.y, 0);
    auto motion =
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at));
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(p.mass, motion.get(), &s.compound, inertia));
    // A car that fell asleep would stop answering the drive command.
    body->setActivationState(DISABLE_DEACTIVATION);
    s.world.addRigidBody(body.get());
    auto vehicle = std::make_unique<btRaycastVehicle>(s.tuning, body.get(), &s.raycaster);
    // Axis indices for right, up and forward: x, y and z.
    vehicle->setCoordinateSystem(0, 1, 2);
    s.world.addVehicle(vehicle.get());
    // Front left, front right, rear left, rear right: Step drives 2 and 3 and steers 0 and 1.
    const float mounts[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& m : mounts) {
      // With a track of 1.6 and a wheel base of 2.6, the front left mount is at x -0.8 and z 1.3.
      btVector3 mount(m[0] * p.track * 0.5f, -p.centerOfMass.y, m[1] * p.wheelBase * 0.5f);
      vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), p.suspensionDistance,
                        p.wheelRadius, s.tuning, m[1] > 0);
    }
    // Roll influence is not part of Bullet's tuning, so it is set on the wheels once they exist.
    for (int w = 0; w < 4; ++w) {
      vehicle->getWheelInfo(w).m_rollInfluence = p.rollInfluence;
    }
    // Moving the pointers leaves the objects where they are, so the addresses the world already
    // holds stay valid.
    s.motions.push_back(std::move(motion));
    s.bodies.push_back(std::move(body));
    s.vehicles.push_back(std::move(vehicle));
  }
}

VehicleBaseline::~VehicleBaseline() = default;

void VehicleBaseline::Step(float seconds) {
  const VehicleBaselineParams& p = state_->params;
  for (auto& v : state_->vehicles) {
    // The speed is the one left by the previous step. Bullet keeps a wheel's engine force until it
    // is set again, so at the cap an explicit 0 is needed to stop the drive.
    float force = std::abs(v->getCurrentSpeedKmHour()) < p.speedCapKmh ? p.driveForce : 0;
    v->applyEngineForce(force, 2);
    v->applyEngineForce(force, 3);
    v->setSteeringValue(p.steerRadians, 0);
    v->setSteeringValue(p.steerRadians, 1);
  }
  state_->world.stepSimulation(seconds, 0, seconds);
}

int VehicleBaseline::CarCount() const {
  return static_cast<int>(state_->vehicles.size());
}

float VehicleBaseline::SpeedKmh(int index) const {
  // Bullet's speed is negative when the car rolls backwards. The index must be from 0 to
  // CarCount() - 1.
  return std::abs(state_->vehicles[static_cast<size_t>(index)]->getCurrentSpeedKmHour());
}

}  // namespace bench
