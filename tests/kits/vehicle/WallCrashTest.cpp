// A car driven off a kerb, across a strip of grass and into a wall, head-on and at an angle,
// at town speeds: afterwards it must back out and drive away, never sit on its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::Vector3;

struct Crash {
  const char* name;
  float speedKmh;
  float degreesOff;  // from head-on
};

class WallCrashTest : public VehicleTest, public ::testing::WithParamInterface<Crash> {
 protected:
  // A small hatchback: a tall body 22 cm over the ground, small wheels.
  static CarRig Hatchback() {
    CarRig rig;
    rig.mass = 1050;
    rig.wheelRadius = 0.31f;
    rig.wheelBase = 2.45f;
    rig.track = 1.48f;
    rig.bodySize = {1.72f, 1.34f, 3.9f};
    rig.bodyCenter = {0, 0.22f + 1.34f / 2 - rig.MountHeight(), 0};
    return rig;
  }
  // The pavement (a kerb of 17 cm) from z 0 on, grass down to the wall's face at z -4.
  void SetUp() override {
    auto& pavement = world.Create("Pavement").AddComponent<engine::BoxCollider>();
    pavement.SetCenter({0, 0.085f, 15});
    pavement.SetSize({60, 0.17f, 30});
    auto& wall = world.Create("Wall").AddComponent<engine::BoxCollider>();
    wall.SetCenter({0, 5, -9});
    wall.SetSize({60, 10, 10});
  }
  // Holds `inputs` for `seconds`; how far the car got.
  float Hold(CarController& car, DriverInputs inputs, int direction, float seconds) {
    const Vector3 from = car.OwnerTransform().Position();
    car.direction = direction;
    car.inputs = inputs;
    Seconds(seconds);
    car.inputs = {};
    return Vector3::Distance(car.OwnerTransform().Position(), from);
  }
};

TEST_P(WallCrashTest, TheCarBacksOutAndDrivesAway) {
  const Crash& c = GetParam();
  CarController& car = Car({0, 0.17f, 6}, 180 + c.degreesOff, Hatchback());
  car.engineTorque = 1500;
  car.RecomputeTorqueCurve();
  Seconds(0.5f);
  car.Rigid()->SetVelocity(car.OwnerTransform().Forward() * (c.speedKmh / 3.6f));
  car.inputs.gas = 1;
  float top = 0;
  for (int i = 0; i < 150 && !(top > 10 && car.Speed() < top / 2); ++i) {
    Steps(1);
    top = std::max(top, car.Speed());
  }
  car.inputs = {};
  Seconds(1);
  ASSERT_LT(car.OwnerTransform().Position().z, -1.0f) << "the car did not reach the wall";
  EXPECT_LT(car.Speed(), 3) << "the car stands against the wall";
  DriverInputs reverse;
  reverse.brake = 1;
  EXPECT_GT(Hold(car, reverse, -1, 3), 3) << "the car did not back out";
  DriverInputs away;
  away.gas = 1;
  away.steer = 0.5f;
  EXPECT_GT(Hold(car, away, 1, 3), 3) << "the car did not drive away";
}

INSTANTIATE_TEST_SUITE_P(Cases, WallCrashTest,
                         ::testing::Values(Crash{"HeadOn20", 20, 0}, Crash{"HeadOn40", 40, 0},
                                           Crash{"HeadOn60", 60, 0}, Crash{"Angled20", 20, 30},
                                           Crash{"Angled40", 40, -30}, Crash{"Angled60", 60, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kits::testing
