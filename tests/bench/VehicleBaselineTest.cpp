// The vehicle benchmark's raw Bullet cars: they must stand on their wheels and drive, or the
// benchmark compares the kit with cars that do no work.
#include <gtest/gtest.h>

#include <cmath>

#include "bench/baselines/VehicleBaseline.h"

namespace bench {

using namespace engine;
namespace {

// Both driving tests share this car; only the count varies, and a test may change a field before
// it builds the baseline.
VehicleBaselineParams SmallCar(int cars) {
  VehicleBaselineParams p;
  p.cars = cars;
  p.mass = 1350;
  p.chassisSize = {1.8f, 0.6f, 4.2f};
  p.chassisCenter = {0, 0.1f, 0};
  p.centerOfMass = {0, -0.15f, 0};
  p.mountHeight = 0.5f;
  p.wheelRadius = 0.34f;
  p.track = 1.6f;
  p.wheelBase = 2.6f;
  p.suspensionDistance = 0.2f;
  p.driveForce = 1500;
  p.speedCapKmh = 30;
  p.steerRadians = 0.1f;
  return p;
}

// With a spacing of 80 the column is index % 10, shifted by five to centre the grid: car 9 gives
// (9 - 5) * 80 = 320. The row is index / 10, so car 25 lies in row 2 at z = 160.
TEST(VehicleBaselineTest, StartsLieOnAGridOfTenColumns) {
  EXPECT_FLOAT_EQ(VehicleBaseline::CarStart(0, 80).x, -400);
  EXPECT_FLOAT_EQ(VehicleBaseline::CarStart(9, 80).x, 320);
  EXPECT_FLOAT_EQ(VehicleBaseline::CarStart(10, 80).x, -400);
  EXPECT_FLOAT_EQ(VehicleBaseline::CarStart(10, 80).z, 80);
  EXPECT_FLOAT_EQ(VehicleBaseline::CarStart(25, 80).z, 160);
}

TEST(VehicleBaselineTest, CarsDriveUpToTheCapAndNoFurther) {
  VehicleBaseline baseline(SmallCar(3));
  ASSERT_EQ(baseline.CarCount(), 3);
  for (int s = 0; s < 600; ++s) {  // ten seconds
    baseline.Step(1.0f / 60);
  }
  // The cap is 30 km/h. The lower bound catches cars that barely move, and the upper one leaves 6
  // km/h for overshoot.
  for (int i = 0; i < baseline.CarCount(); ++i) {
    EXPECT_GT(baseline.SpeedKmh(i), 20) << "car " << i;
    EXPECT_LT(baseline.SpeedKmh(i), 36) << "car " << i;
  }
}

TEST(VehicleBaselineTest, WithoutDriveTheCarsStayPut) {
  VehicleBaselineParams p = SmallCar(2);
  // Steering stays at 0.1, so only the drive is taken away; two seconds of steps follow before the
  // speed is read.
  p.driveForce = 0;
  VehicleBaseline baseline(p);
  for (int s = 0; s < 120; ++s) {
    baseline.Step(1.0f / 60);
  }
  for (int i = 0; i < baseline.CarCount(); ++i) {
    EXPECT_LT(baseline.SpeedKmh(i), 1) << "car " << i;
  }
}

}  // namespace
}  // namespace bench
