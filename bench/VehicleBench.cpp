// Cost of one fixed step of 20 and 50 cars of the vehicle kit (car controller, four wheel
// colliders, a route-free circle drive) beside as many raw Bullet raycast vehicles stepping in
// their own world, in the same run and loop. The kit side is a whole engine frame of one
// physics step, since the kit's work is spread over its hooks. Goal: kit <= 1.3x raw
// ("vs_raw").
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/baselines/VehicleBaseline.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/vehicle/CarBuilder.h"
#include "kits/vehicle/CarController.h"

namespace {

using bench::VehicleBaseline;

constexpr float STEP = engine::TimeState::FIXED_STEP_SECONDS;
constexpr float GROUND_HALF = 1000;
constexpr float SPACING = 80;  // metres between cars, so their circles never meet
constexpr float GAS = 0.5f;
constexpr float STEER = 0.15f;
// Both fleets circle at a town pace: the kit cars by their top speed, the raw ones, which have
// no gearbox, by cutting their drive.
constexpr float KIT_TOP_SPEED_KMH = 32;
constexpr float RAW_SPEED_KMH = 30;
constexpr int SETTLE_STEPS = 10;

struct KitScene {
  explicit KitScene(int cars) : scene(engine.CreateScene("Bench", 1)) {
    engine::Log::SetConsoleEnabled(false);
    engine.MakeLive(scene);
    // Both grounds are the same two triangles, as the city's surfaces are meshes.
    auto plane = std::make_shared<engine::CollisionMesh>();
    for (const engine::Vector3& v : VehicleBaseline::GroundCorners(GROUND_HALF)) {
      plane->vertices.push_back(v);
    }
    plane->indices = {0, 1, 2, 0, 2, 3};
    scene.CreateObject("Ground").AddComponent<engine::MeshCollider>().SetMesh(plane);
    kits::CarRig rig;
    rig.wheelModels = true;
    for (int i = 0; i < cars; ++i) {
      engine::SceneObject& root = scene.CreateObject("Car");
      engine::Vector3 at = VehicleBaseline::CarStart(i, SPACING);
      root.transform.SetPosition({at.x, rig.MountHeight(), at.z});
      kits::CarController& car = kits::BuildCar(root, rig);
      car.aiControlled = true;
      car.maxSpeedKmh = KIT_TOP_SPEED_KMH;
      car.RecomputeTorqueCurve();
      car.inputs.gas = GAS;
      car.inputs.steer = STEER;
      controllers.push_back(&car);
    }
    engine.Step(SETTLE_STEPS, STEP);  // settled on the suspension
  }
  void Step() { engine.Step(1, STEP); }

  engine::Engine engine;
  engine::Scene& scene;
  std::vector<kits::CarController*> controllers;
};

// Bullet's own raycast vehicle with the kit car's measurements (its spring and tyres are the
// baseline's defaults).
bench::VehicleBaselineParams RawParams(int cars) {
  kits::CarRig rig;
  bench::VehicleBaselineParams p;
  p.cars = cars;
  p.spacing = SPACING;
  p.groundHalf = GROUND_HALF;
  p.mass = rig.mass;
  p.chassisSize = rig.bodySize;
  p.chassisCenter = rig.bodyCenter;
  p.centerOfMass = rig.centerOfMass;
  p.mountHeight = rig.MountHeight();
  p.wheelRadius = rig.wheelRadius;
  p.track = rig.track;
  p.wheelBase = rig.wheelBase;
  p.suspensionDistance = rig.suspensionDistance;
  // The same commands as the kit cars: rear drive, front steer, about the kit cars' pace.
  p.driveForce = 2000 * GAS / 0.34f / 2;
  p.speedCapKmh = RAW_SPEED_KMH;
  p.steerRadians = STEER * 40 * engine::Mathf::DEG2RAD;
  return p;
}

struct RawScene {
  explicit RawScene(int cars) : baseline(RawParams(cars)) {
    for (int s = 0; s < SETTLE_STEPS; ++s) {
      Step();
    }
  }
  void Step() { baseline.Step(STEP); }

  VehicleBaseline baseline;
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
  for (int i = 0; i < raw.baseline.CarCount(); ++i) {
    rawSpeed += raw.baseline.SpeedKmh(i);
  }
  state.counters["kit_kmh"] = kitSpeed / cars;
  state.counters["raw_kmh"] = rawSpeed / cars;
}
BENCHMARK(BM_VehicleStep)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
