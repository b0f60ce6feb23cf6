// Cost of one fixed step of 20 and 50 cars of the vehicle kit (car controller, four wheel
// colliders, a route-free circle drive) beside as many raw Bullet raycast vehicles stepping in
// their own world, in the same run and loop. The kit side is a whole engine frame of one
// physics step, since the kit's work is spread over its hooks. Goal: kit <= 1.3x raw
// ("vs_raw").
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/vehicle/CarBuilder.h"
#include "kits/vehicle/CarController.h"

namespace {

constexpr float STEP = engine::TimeState::FIXED_STEP_SECONDS;
constexpr float GROUND_HALF = 1000;
constexpr float SPACING = 80;  // metres between cars, so their circles never meet
constexpr float GAS = 0.5f;
constexpr float STEER = 0.15f;
// Both fleets circle at a town pace: the kit cars by their top speed, the raw ones, which have
// no gearbox, by cutting their drive.
constexpr float KIT_TOP_SPEED_KMH = 32;
constexpr float RAW_SPEED_KMH = 30;

// Both grounds are the same two triangles, as the city's surfaces are meshes.
std::array<btVector3, 4> GroundCorners() {
  const float h = GROUND_HALF;
  return {btVector3(-h, 0, -h), btVector3(-h, 0, h), btVector3(h, 0, h), btVector3(h, 0, -h)};
}

btVector3 CarStart(int i) {
  int columns = 10;
  return btVector3((i % columns - columns / 2) * SPACING, 0, (i / columns) * SPACING);
}

struct KitScene {
  explicit KitScene(int cars) : scene(engine.CreateScene("Bench", 1)) {
    engine::Log::SetConsoleEnabled(false);
    engine.MakeLive(scene);
    auto plane = std::make_shared<engine::CollisionMesh>();
    for (const btVector3& v : GroundCorners()) {
      plane->vertices.push_back({v.x(), v.y(), v.z()});
    }
    plane->indices = {0, 1, 2, 0, 2, 3};
    scene.CreateObject("Ground").AddComponent<engine::MeshCollider>().SetMesh(plane);
    kits::CarRig rig;
    rig.wheelModels = true;
    for (int i = 0; i < cars; ++i) {
      engine::SceneObject& root = scene.CreateObject("Car");
      btVector3 at = CarStart(i);
      root.transform.SetPosition({at.x(), rig.MountHeight(), at.z()});
      kits::CarController& car = kits::BuildCar(root, rig);
      car.aiControlled = true;
      car.maxSpeedKmh = KIT_TOP_SPEED_KMH;
      car.RecomputeTorqueCurve();
      car.inputs.gas = GAS;
      car.inputs.steer = STEER;
      controllers.push_back(&car);
    }
    engine.Step(10, STEP);  // settled on the suspension
  }
  void Step() { engine.Step(1, STEP); }

  engine::Engine engine;
  engine::Scene& scene;
  std::vector<kits::CarController*> controllers;
};

// Bullet's own raycast vehicle with the kit car's measurements.
struct RawScene {
  explicit RawScene(int cars)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        raycaster(&world) {
    std::array<btVector3, 4> corners = GroundCorners();
    groundMesh.addTriangle(corners[0], corners[1], corners[2]);
    groundMesh.addTriangle(corners[0], corners[2], corners[3]);
    groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
    world.setGravity(btVector3(0, -9.81f, 0));
    ground = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
    world.addRigidBody(ground.get());
    kits::CarRig rig;
    btVector3 half(rig.bodySize.x * 0.5f, rig.bodySize.y * 0.5f, rig.bodySize.z * 0.5f);
    chassisShape = std::make_unique<btBoxShape>(half);
    // The body box sits above the centre of mass, as in the kit car.
    compound.addChildShape(btTransform(btQuaternion::getIdentity(),
                                       btVector3(0, rig.bodyCenter.y - rig.centerOfMass.y, 0)),
                           chassisShape.get());
    btVector3 inertia;
    compound.calculateLocalInertia(rig.mass, inertia);
    tuning.m_suspensionStiffness = 35000.0f / (rig.mass / 4);
    tuning.m_suspensionCompression = 0.8f;
    tuning.m_suspensionDamping = 1.2f;
    tuning.m_maxSuspensionTravelCm = rig.suspensionDistance * 100;
    tuning.m_frictionSlip = 1.1f;
    for (int i = 0; i < cars; ++i) {
      btVector3 at = CarStart(i) + btVector3(0, rig.MountHeight() + rig.centerOfMass.y, 0);
      auto motion =
          std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at));
      auto body = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(rig.mass, motion.get(), &compound, inertia));
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
      vehicle->setCoordinateSystem(0, 1, 2);
      world.addVehicle(vehicle.get());
      const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
      for (const auto& c : corners) {
        btVector3 mount(c[0] * rig.track * 0.5f, -rig.centerOfMass.y, c[1] * rig.wheelBase * 0.5f);
        vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), rig.suspensionDistance,
                          rig.wheelRadius, tuning, c[1] > 0);
      }
      for (int w = 0; w < 4; ++w) {
        vehicle->getWheelInfo(w).m_rollInfluence = 0.1f;
      }
      motions.push_back(std::move(motion));
      bodies.push_back(std::move(body));
      vehicles.push_back(std::move(vehicle));
    }
    for (int s = 0; s < 10; ++s) {
      Step();
    }
  }
  ~RawScene() {
    for (auto& v : vehicles) {
      world.removeVehicle(v.get());
    }
    for (auto& b : bodies) {
      world.removeRigidBody(b.get());
    }
    world.removeRigidBody(ground.get());
  }
  void Step() {
    for (auto& v : vehicles) {
      // The same commands as the kit cars: rear drive, front steer, about the kit cars' pace.
      float force =
          std::abs(v->getCurrentSpeedKmHour()) < RAW_SPEED_KMH ? 2000 * GAS / 0.34f / 2 : 0;
      v->applyEngineForce(force, 2);
      v->applyEngineForce(force, 3);
      v->setSteeringValue(STEER * 40 * SIMD_RADS_PER_DEG, 0);
      v->setSteeringValue(STEER * 40 * SIMD_RADS_PER_DEG, 1);
    }
    world.stepSimulation(STEP, 0, STEP);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btTriangleMesh groundMesh;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  std::unique_ptr<btRigidBody> ground;
  std::unique_ptr<btBoxShape> chassisShape;
  btCompoundShape compound;
  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
};

// Both sides step in one loop, alternating, so machine load hits them alike; the benchmark's
// own time is the kit side's.
void BM_VehicleStep(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  KitScene kit(cars);
  RawScene raw(cars);
  using Clock = std::chrono::steady_clock;
  Clock::duration kitTime{}, rawTime{};
  int steps = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    kit.Step();
    auto t1 = Clock::now();
    raw.Step();
    auto t2 = Clock::now();
    kitTime += t1 - t0;
    rawTime += t2 - t1;
    ++steps;
  }
  double kitUs = std::chrono::duration<double, std::micro>(kitTime).count() / steps;
  double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / steps;
  state.counters["kit_us"] = kitUs;
  state.counters["raw_us"] = rawUs;
  state.counters["vs_raw"] = rawUs > 0 ? kitUs / rawUs : 0;
  // Both fleets really drive: mean speed in km/h.
  double kitSpeed = 0, rawSpeed = 0;
  for (kits::CarController* car : kit.controllers) {
    kitSpeed += car->Speed();
  }
  for (auto& v : raw.vehicles) {
    rawSpeed += std::abs(v->getCurrentSpeedKmHour());
  }
  state.counters["kit_kmh"] = kitSpeed / cars;
  state.counters["raw_kmh"] = rawSpeed / cars;
}
BENCHMARK(BM_VehicleStep)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
