// Shared by the interaction tests: the vehicle kit's test ground and cars, a walking character
// with the first-person kit and its input controller, the car camera held by a camera holder,
// and the on-screen dashboard.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/interaction/CameraHolder.h"
#include "game/interaction/EnterExitCar.h"
#include "game/interaction/FPSInputController.h"
#include "kits/character/CharacterMotor.h"
#include "kits/character/LookController.h"
#include "kits/vehicle/CarCamera.h"
#include "kits/vehicle/DashboardInput.h"
#include "tests/kits/vehicle/VehicleTesting.h"

namespace game::testing {

class InteractionTest : public kits::testing::VehicleTest {
 protected:
  // A walker standing at `feet`, tagged and layered as the player.
  engine::SceneObject& Walker(engine::Vector3 feet = {0, 0, -10}) {
    engine::SceneObject& o = world.Create("Player");
    o.SetTag("Player");
    o.transform.SetPosition(feet);
    o.AddComponent<kits::CharacterMotor>();
    o.AddComponent<kits::LookController>();
    o.AddComponent<FPSInputController>();
    return o;
  }
  // The camera rig (off, as while walking) and its holder on an always-active object.
  kits::CarCamera& CameraRig() {
    engine::SceneObject& rig = world.Create("CarCamera");
    auto& camera = rig.AddComponent<kits::CarCamera>();
    rig.SetActive(false);
    world.Create("CameraHolder").AddComponent<CameraHolder>().camera = &camera;
    return camera;
  }
  kits::DashboardInput& Dashboard() {
    engine::SceneObject& o = world.Create("Dashboard");
    return o.AddComponent<kits::DashboardInput>();
  }
  // A drivable car with its seat, as the car templates carry it.
  EnterExitCar& SeatCar(engine::Vector3 position = {}, float yaw = 0) {
    kits::CarController& car = Car(position, yaw);
    car.aiControlled = false;
    return car.Owner().AddComponent<EnterExitCar>();
  }
};

}  // namespace game::testing
