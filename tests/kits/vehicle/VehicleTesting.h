// Shared by the vehicle kit tests: a headless world with one physics step per frame, a flat
// test ground and cars built by the kit's builder, placed at rest on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "kits/vehicle/CarBuilder.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/testing/HeadlessWorld.h"

namespace kits::testing {

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    VehicleSettings::Current().ResetToDefaults();
    // A mesh, as the city's surfaces are: ray casts against triangles are exact at any size.
    auto plane = std::make_shared<engine::CollisionMesh>();
    const float h = GROUND_HALF_SIZE;
    plane->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    plane->indices = {0, 1, 2, 0, 2, 3};
    world.Create("Ground").AddComponent<engine::MeshCollider>().SetMesh(plane);
  }
  static constexpr float GROUND_HALF_SIZE = 2000;

  ~VehicleTest() override { VehicleSettings::Current().ResetToDefaults(); }

  // One frame of exactly one physics step.
  void Steps(int steps) { world.Step(steps, engine::TimeState::FIXED_STEP_SECONDS); }
  void Seconds(float seconds) {
    Steps(static_cast<int>(seconds / engine::TimeState::FIXED_STEP_SECONDS + 0.5f));
  }

  // A car at rest on the ground at `position`, turned `yawDegrees` about up, driven by code.
  CarController& Car(engine::Vector3 position = {}, float yawDegrees = 0, CarRig rig = {}) {
    engine::SceneObject& root = world.Create("Car");
    root.transform.SetPosition(position + engine::Vector3{0, rig.MountHeight(), 0});
    root.transform.SetEulerAngles({0, yawDegrees, 0});
    CarController& car = BuildCar(root, rig);
    car.aiControlled = true;
    return car;
  }
  // Full gas until the speed stops growing or `seconds` pass.
  void Drive(CarController& car, float seconds) {
    car.inputs = {};
    car.inputs.gas = 1;
    Seconds(seconds);
  }

  engine::testing::HeadlessWorld world;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  engine::InputSystem& input = engine::InputSystem::Current();
};

}  // namespace kits::testing
